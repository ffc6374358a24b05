// The web page's keys: what xterm.js sends for each key the game uses, and
// composed text, decoded by the terminal's key decoder with the page's
// table.

#include "web/page_input.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace vartomel {
namespace {

std::vector<KeyPress> Keys(const std::string& sent) {
    PageInput input;
    input.Feed(sent);
    std::vector<KeyPress> keys;
    while (const auto key = input.Next()) keys.push_back(*key);
    return keys;
}

constexpr KeyPress Ext(std::uint8_t scanCode) {
    return {0, scanCode};
}

TEST(PageInputTest, EveryKeyTheGameUsesArrivesAsThePcSendsIt) {
    struct Case {
        const char* name;
        std::string sent;  // as xterm.js sends it, application cursor keys on
        std::vector<KeyPress> keys;
    };
    const Case cases[] = {
        {"F1", "\033OP", {Ext(scan::kF1)}},
        {"F2", "\033OQ", {Ext(scan::kF2)}},
        {"F3", "\033OR", {Ext(scan::kF3)}},
        {"F4", "\033OS", {Ext(scan::kF4)}},
        {"F5", "\033[15~", {Ext(scan::kF5)}},
        {"F10", "\033[21~", {Ext(scan::kF10)}},
        {"Up", "\033OA", {Ext(scan::kUp)}},
        {"Down", "\033OB", {Ext(scan::kDown)}},
        {"Left", "\033OD", {Ext(scan::kLeft)}},
        {"Right", "\033OC", {Ext(scan::kRight)}},
        {"UpWithoutApplicationMode", "\033[A", {Ext(scan::kUp)}},
        {"Home", "\033OH", {Ext(scan::kHome)}},
        {"End", "\033OF", {Ext(scan::kEnd)}},
        {"PageUp", "\033[5~", {Ext(scan::kPageUp)}},
        {"PageDown", "\033[6~", {Ext(scan::kPageDown)}},
        {"Delete", "\033[3~", {Ext(scan::kDelete)}},
        {"Enter", "\r", {KeyPress{13, 0}}},
        {"Backspace", "\x7f", {KeyPress{8, 0}}},
        {"Escape", "\033", {KeyPress{27, 0}}},
        // Text composed by an input method comes as one piece.
        {"ComposedCzech",
         "pa\xc5\x99"
         "ez",
         {{'p', 0}, {'a', 0}, {0xFD, 0}, {'e', 0}, {'z', 0}}},
        {"NoByteInCodePage852",
         "\xe2\x82\xac"
         "a",
         {{'a', 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Keys(c.sent), c.keys);
    }
}

// The page's answer to a wait: the status apart from the text's address,
// which is any 32-bit address, those at and above 2 GiB included.
TEST(PageInputTest, TheWaitsStatusIsReadApartFromTheTextsAddress) {
    struct Case {
        const char* name;
        int status;
        std::uint32_t address;
        KeyEvent::Kind kind;
    };
    const Case cases[] = {
        {"TypedLow", kPageTyped, 0x0001'0000u, KeyEvent::Kind::kKey},
        {"TypedJustBelow2GiB", kPageTyped, 0x7FFF'FFF0u, KeyEvent::Kind::kKey},
        {"TypedAt2GiB", kPageTyped, 0x8000'0000u, KeyEvent::Kind::kKey},
        {"TypedNear4GiB", kPageTyped, 0xFFFF'FFF0u, KeyEvent::Kind::kKey},
        {"LineAt2GiB", kPageLine, 0x8000'0000u, KeyEvent::Kind::kKey},
        {"Timeout", kPageTimeout, 0, KeyEvent::Kind::kTimeout},
        {"Left", kPageLeft, 0, KeyEvent::Kind::kQuit},
        {"AnyOtherStatus", -1, 0x8000'0000u, KeyEvent::Kind::kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageWait wait = ReadPageWait(c.status, c.address);
        EXPECT_EQ(wait.kind, c.kind);
        if (c.kind == KeyEvent::Kind::kKey) {
            EXPECT_EQ(wait.textAddress, c.address);
            EXPECT_EQ(wait.line, c.status == kPageLine);
        }
    }
    // Text the page could not allocate.
    EXPECT_THROW(ReadPageWait(kPageTyped, 0), std::bad_alloc);
    EXPECT_THROW(ReadPageWait(kPageLine, 0), std::bad_alloc);
}

}  // namespace
}  // namespace vartomel

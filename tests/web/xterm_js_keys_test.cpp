// What the page's tests type for a key: every key a key script names and
// every character a command can hold is sent as xterm.js sends it, and the
// page's key decoder reads it back as the key the headless player would
// press.

#include "web/xterm_js_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/key_script.hpp"
#include "web/page_input.hpp"

namespace vartomel {
namespace {

std::vector<KeyPress> Decoded(const std::string& sent) {
    PageInput input;
    input.Feed(sent);
    std::vector<KeyPress> keys;
    while (const auto key = input.Next()) keys.push_back(*key);
    return keys;
}

TEST(XtermJsKeysTest, EveryKeyAScriptNamesIsReadBackAsTheSameKey) {
    for (const NamedKey& named : NamedKeys()) {
        SCOPED_TRACE(std::string(named.name));
        const auto sent = XtermJsBytes(named.key);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(Decoded(*sent), std::vector<KeyPress>{named.key});
    }
}

TEST(XtermJsKeysTest, EveryCharacterOfACommandIsReadBackAsItsByte) {
    for (int byte = 32; byte < 256; ++byte) {
        if (byte == 0x7F) continue;  // DEL, which Backspace sends
        SCOPED_TRACE(byte);
        const KeyPress key{static_cast<std::uint8_t>(byte), 0};
        const auto sent = XtermJsBytes(key);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(Decoded(*sent), std::vector<KeyPress>{key});
    }
}

TEST(XtermJsKeysTest, AScriptLineIsSentAsTheEmulatorSendsIt) {
    struct Case {
        const char* script;
        std::string sent;
    };
    // Names written together or apart are the same keys.
    const Case cases[] = {
        {"<Up><Enter>", "\033OA\r"},
        {"<F4> <Enter>", "\033OS\r"},
        {"<Backspace>\t<PgDn>", "\x7f\033[6~"},
        {"pro lo\xc4\x8fku", "pro lo\xc4\x8fku\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<ScriptLine> lines = ParseKeyScript(c.script);
        ASSERT_EQ(lines.size(), 1u);
        std::string sent;
        for (const KeyPress key : lines[0].keys) sent += XtermJsBytes(key).value_or("?");
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(XtermJsKeysTest, AKeyTheEmulatorHasNoBytesForHasNone) {
    EXPECT_FALSE(XtermJsBytes(KeyPress{0, 0}).has_value());
    EXPECT_FALSE(XtermJsBytes(KeyPress{0x7F, 0}).has_value());
    EXPECT_FALSE(XtermJsBytes(KeyPress{0, 0x01}).has_value());
    EXPECT_FALSE(XtermJsBytes(KeyPress{'a', scan::kUp}).has_value());
}

}  // namespace
}  // namespace vartomel

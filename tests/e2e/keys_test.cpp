// Input that is not a key, in a real terminal: broken UTF-8 and control
// sequences the game does not know type nothing, and a bracketed paste
// types its text without running it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_in_terminal.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;

class KeysInTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(directory_.Path().empty()) << "mkdtemp failed";
        WriteTerminalWorld(directory_.Path().string());
        PtyTerminal::Options options;
        options.program = VARTOMEL_BINARY;
        options.workingDirectory = directory_.Path().string();
        term_ = std::make_unique<PtyTerminal>(options);
        ASSERT_TRUE(PassIntro(*term_)) << term_->ScreenText();
        ASSERT_TRUE(WaitForMainScreen(*term_)) << term_->ScreenText();
    }

    void Leave() {
        term_->PressCtrlC();
        EXPECT_EQ(term_->WaitExit().code, 0) << term_->ScreenText();
    }

    TempDir directory_;
    std::unique_ptr<PtyTerminal> term_;
};

TEST_F(KeysInTerminal, WhatIsNotAKeyTypesNothing) {
    term_->Type("se");
    ASSERT_TRUE(term_->WaitForText(3, 43, "se")) << term_->ScreenText();
    // An overlong slash, a window title, a far cursor address, an unknown
    // function key and a mouse report.
    term_->SendBytes("\xC0\xAF\033]0;titulek\a\033[999999999999999;1H\033[99~\033[<0;10;5M");
    term_->Type("b");
    ASSERT_TRUE(term_->WaitForText(3, 43, "seb ")) << term_->ScreenText();
    ASSERT_TRUE(Settle(*term_));
    EXPECT_EQ(term_->Text(1, 43, 80), ">>seb" + std::string(75, ' '));
    EXPECT_EQ(term_->Text(19, 2, CodePointCount(kWaitingText)), kWaitingText);
    Leave();
}

TEST_F(KeysInTerminal, APasteTypesItsTextAndEnterRunsIt) {
    term_->Paste("xyz čáp\n");
    ASSERT_TRUE(term_->WaitForText(3, 43, "xyz čáp")) << term_->ScreenText();
    ASSERT_TRUE(Settle(*term_));
    // The pasted line break ran nothing.
    EXPECT_EQ(term_->Text(1, 43, 80), ">>xyz čáp" + std::string(71, ' '));
    EXPECT_EQ(term_->Text(19, 2, CodePointCount(kWaitingText)), kWaitingText);

    term_->Press(Key::kEnter);
    ASSERT_TRUE(term_->WaitForText(19, 2, kRefusal)) << term_->ScreenText();
    Leave();
}

}  // namespace
}  // namespace vartomel::testing

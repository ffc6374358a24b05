// The game as lines of text, on its own: the prompt said once however often
// a wait is asked again (the page's waits end at every tick of the clock),
// the prompt's line ended by keys of the screen or by text the game shows,
// the logo's wait answered only where asked, and a command typed at a wait
// for any key kept for the prompt. (The line mode's tests play the real
// program through it.)

#include "line_text/line_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp852.hpp"

namespace vartomel {
namespace {

constexpr KeyPress kEnter{13, 0};

// The game's texts come in code page 852; what is said is UTF-8.
std::vector<SaidText> Said(LineText& lines) {
    return lines.Take();
}

TEST(LineText, ThePromptIsSaidOnceAWaitHoweverOftenItIsAsked) {
    LineText lines;
    lines.MessageLine(Utf8ToCp852("Stojíš na pláži."));
    lines.OpenPrompt();
    lines.OpenPrompt();
    EXPECT_EQ(Said(lines), (std::vector<SaidText>{{Said::kStory, "Stojíš na pláži.\n"},
                                                  {Said::kCommand, "> "}}));
    // Keys of the screen answer it: its line ends, and the next wait opens
    // a new one.
    lines.AnsweredOnScreen();
    lines.OpenPrompt();
    EXPECT_EQ(Said(lines), (std::vector<SaidText>{{Said::kCommand, "\n"}, {Said::kCommand, "> "}}));
    // Text the game shows while the prompt waits starts a line of its own.
    lines.HelpLine(Utf8ToCp852("Nápověda"));
    EXPECT_EQ(Said(lines),
              (std::vector<SaidText>{{Said::kCommand, "\n"}, {Said::kStory, "Nápověda\n"}}));
}

TEST(LineText, TheLogoIsAnsweredOnlyWhereTheWaitsForAnyKeyAreItsOwn) {
    LineText lines;
    EXPECT_EQ(lines.KeyWithoutLine(false, false), std::nullopt);
    EXPECT_EQ(lines.KeyWithoutLine(false, true), kEnter);
    lines.Prompt(Utf8ToCp852("Zmáčkni klávesu pro START."));
    EXPECT_EQ(lines.KeyWithoutLine(false, true), std::nullopt);
}

TEST(LineText, ACommandTypedAtAWaitForAnyKeyIsTypedAtThePrompt) {
    LineText lines;
    lines.Prompt(Utf8ToCp852("Zmáčkni klávesu."));
    EXPECT_EQ(lines.Answer("s", false, false, true), kEnter);
    EXPECT_EQ(lines.KeyWithoutLine(false, true), kEnter);
    EXPECT_EQ(lines.KeyWithoutLine(true), (KeyPress{'s', 0}));
    EXPECT_EQ(lines.KeyWithoutLine(true), kEnter);
    EXPECT_EQ(lines.KeyWithoutLine(true), std::nullopt);
    EXPECT_EQ(Said(lines), (std::vector<SaidText>{{Said::kPrompt, "[CPU] Zmáčkni klávesu.\n"},
                                                  {Said::kCommand, "> "},
                                                  {Said::kCommand, "s\n"}}));
}

}  // namespace
}  // namespace vartomel

#include "game/command_words.hpp"

#include <gtest/gtest.h>

#include "screen/toolkit.hpp"

namespace vartomel {
namespace {

TEST(CommandWords, SplitsTheLineAtRunsOfBlanksAndTabs) {
    struct Case {
        std::string line, first, second;
    } cases[] = {
        {"SEB LANO", "SEB", "LANO"},
        {"S", "S", ""},
        {"", "", ""},
        {" LANO", "LANO", ""},
        {"SEB ", "SEB", ""},
        {"SEB  LANO", "SEB", "LANO"},
        {"SEB\tLANO", "SEB", "LANO"},
        {" \t SEB \t\t LANO  ", "SEB", "LANO"},
        {" \t ", "", ""},
        {"POU KLIC DVERE NAVIC", "POU", "KLIC"},
        {"PRO \xAC"
         "ERV",
         "PRO",
         "\xAC"
         "ERV"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstWord(c.line), c.first) << '"' << c.line << '"';
        EXPECT_EQ(SecondWord(c.line), c.second) << '"' << c.line << '"';
    }
}

TEST(CommandWords, CaseChangesTouchOnlyAsciiLetters) {
    // 0x9F is č, 0xAC is Č: upper-casing leaves both alone.
    EXPECT_EQ(UpperCaseAscii("seb \x9F"
                             "ervy lano@[`{z"),
              "SEB \x9F"
              "ERVY LANO@[`{Z");
    // The literals are split after \xAC because a hex escape takes in every hex digit that
    // follows, and E is one.
    EXPECT_EQ(LowerCaseAscii("SEB \xAC"
                             "ERVY Lano@[`{Z"),
              "seb \xAC"
              "ervy lano@[`{z");
    // Every byte above ASCII must survive both changes.
    std::string all;
    for (int b = 128; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(UpperCaseAscii(all), all);
    EXPECT_EQ(LowerCaseAscii(all), all);
}

}  // namespace
}  // namespace vartomel

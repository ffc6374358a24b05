#include "commands/player_words.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cp852.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {
namespace {

// A line as the dispatcher has it: code page 852, ASCII letters upper-cased.
std::optional<EngineWords> Read(std::string_view utf8) {
    return InEngineWords(UpperCaseAscii(Utf8ToCp852(utf8)));
}

// Every row of the table, typed with a name after it (and "jdi" with a
// direction), reaches the row of the table of commands it stands for.
TEST(PlayerWords, EveryRowReachesItsCommand) {
    for (const PlayerWords& row : kPlayerWords) {
        const bool go = row.kind == CommandKind::kMove && row.direction == 0;
        const std::string line = std::string(row.words) + (go ? " na západ" : "") + " lucernu";
        const std::optional<EngineWords> words = Read(line);
        ASSERT_TRUE(words) << line;
        const std::optional<CommandWords> command = NamedCommand(words->verb);
        ASSERT_TRUE(command) << line;
        EXPECT_EQ(command->kind, row.kind) << line;
        EXPECT_EQ(command->direction, go ? 4 : row.direction) << line;
        EXPECT_EQ(words->objectName, "LUCERNU") << line;
    }
}

TEST(PlayerWords, ReadsTheLineInTheEnginesWords) {
    struct Case {
        const char* line;
        const char* verb;  // nullptr: not read
        const char* objectName;
    } cases[] = {
        // A verb that begins with an item verb is that verb.
        {"seber lucernu", "SEB", "LUCERNU"},
        {"sebrat lucernu", "SEB", "LUCERNU"},
        {"vezmi lucernu", "VEZ", "LUCERNU"},
        {"prozkoumej lucernu", "PRO", "LUCERNU"},
        {"prohlédni lucernu", "PRO", "LUCERNU"},
        {"použij lucernu", "POU", "LUCERNU"},
        {"polož lucernu", "POL", "LUCERNU"},
        {"zahoď lucernu", "ZAH", "LUCERNU"},
        // Case and diacritics aside; the name stays as typed.
        {"SEBER Svíčku", "SEB", "SVíčKU"},
        {"NÁPOVĚDA", "HELP", ""},
        {"napoveda", "HELP", ""},
        {"pouzij klic", "POU", "KLIC"},
        // The filler words between the verb and the name.
        {"podívej se na lucernu", "PRO", "LUCERNU"},
        {"koukni na lucernu", "PRO", "LUCERNU"},
        {"rozhlédni se", "O", ""},
        {"polož to", "POL", "TO"},
        {"seber do ke k na se lucernu", "SEB", "LUCERNU"},
        // Going: the direction's word or the engine's letter after "jdi".
        {"sever", "S", ""},
        {"jdi na sever", "S", ""},
        {"jdi jih", "J", ""},
        {"jdi v", "V", ""},
        {"jdi na z", "Z", ""},
        // Two words for a phrase.
        {"nová hra", "NEWGAME", ""},
        {"Nova  Hra", "NEWGAME", ""},
        // Runs of blanks and tabs count as one, at the start too.
        {" \t seber \t\t lucernu ", "SEB", "LUCERNU"},
        // The second word only, as the exact rules take it.
        {"seber sušenou rybu", "SEB", "SUšENOU"},
        // Not read.
        {"", nullptr, nullptr},
        {" \t ", nullptr, nullptr},
        {"nová", nullptr, nullptr},
        {"hra", nullptr, nullptr},
        {"jdi", nullptr, nullptr},
        {"jdi na", nullptr, nullptr},
        {"jdi k lucerně", nullptr, nullptr},
        {"plavat", nullptr, nullptr},
        {"se lucernu", nullptr, nullptr},
        {"pomocník", nullptr, nullptr},
        {"se", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<EngineWords> words = Read(c.line);
        if (c.verb == nullptr) {
            EXPECT_FALSE(words) << c.line << " read as " << words->verb;
            continue;
        }
        ASSERT_TRUE(words) << c.line;
        EXPECT_EQ(words->verb, c.verb) << c.line;
        EXPECT_EQ(words->objectName, UpperCaseAscii(Utf8ToCp852(c.objectName))) << c.line;
    }
}

TEST(PlayerWords, TypedWordsAreSeparatedByRunsOfBlanksAndTabs) {
    EXPECT_EQ(TypedWords(" a \t bc\td  "), (std::vector<std::string_view>{"a", "bc", "d"}));
    EXPECT_TRUE(TypedWords("").empty());
    EXPECT_TRUE(TypedWords(" \t").empty());
}

// The table's words are compared without case and diacritics, so each one
// must survive the conversion to code page 852 whole.
TEST(PlayerWords, EveryWordIsCodePage852) {
    for (const PlayerWords& row : kPlayerWords)
        EXPECT_EQ(Cp852ToUtf8(Utf8ToCp852(row.words)), row.words);
    for (const std::string_view filler : kFillerWords)
        EXPECT_EQ(Cp852ToUtf8(Utf8ToCp852(filler)), filler);
}

}  // namespace
}  // namespace vartomel

// texts.txt both ways, and the texts a run shows: the world's where it sets
// one, today's elsewhere; a damaged file is refused naming its line.

#include "packing/engine_texts_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

std::optional<EngineTextsFault> Parse(const std::string& bytes, EngineTextValues& values) {
    EngineTextLines lines;
    return ParseEngineTextsFile(bytes, values, lines);
}

TEST(EngineTextsFile, ReadsEveryLineEndAndKeepsTheBlanksOfATextAndItsEqualsSigns) {
    EngineTextValues values;
    EngineTextLines lines;
    ASSERT_FALSE(ParseEngineTextsFile("refusal= Ne = ne \r\nversion=\ndemo=x", values, lines));
    EXPECT_EQ(values[IndexOf(EngineText::kRefusal)], " Ne = ne ");
    EXPECT_EQ(values[IndexOf(EngineText::kVersion)], "");
    EXPECT_EQ(values[IndexOf(EngineText::kDemo)], "x");
    EXPECT_FALSE(values[IndexOf(EngineText::kExitsTitle)].has_value());
    EXPECT_EQ(lines[IndexOf(EngineText::kDemo)], 3u);
    // An empty file sets nothing.
    ASSERT_FALSE(Parse("", values));
    for (const auto& value : values) EXPECT_FALSE(value.has_value());
}

TEST(EngineTextsFile, ADamagedFileIsRefusedAtItsLineAndSetsNothing) {
    struct Case {
        std::string bytes;
        std::size_t line;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"refusal=Ne.\r\n\r\n", 2, "a line is KEY=TEXT, and this one has no '='"},
        {"refusal=Ne.\r\nRefusal=Ne.\r\n", 2, "\"Refusal\" is no key of the engine's texts"},
        {"demo=a\ndemo=b\n", 2, "the key demo is given twice"},
        {"demo=a\rb\n", 1, "the text of demo holds a control character"},
        {"demo=" + std::string(97, 'x') + "\n", 1,
         "the text of demo is 97 characters, more than any text's 96"},
        {std::string(kMostEngineTextsFileBytes + 1, '\n'), 0,
         "the file is " + std::to_string(kMostEngineTextsFileBytes + 1) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineTextValues values;
        const std::optional<EngineTextsFault> fault = Parse(c.bytes, values);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->line, c.line);
        EXPECT_NE(fault->what.find(c.what), std::string::npos) << fault->what;
        for (const auto& value : values) EXPECT_FALSE(value.has_value());
    }
}

TEST(EngineTextsFile, IsWrittenInTheTablesOrderAndReadBackTheSame) {
    EngineTextValues values;
    values[IndexOf(EngineText::kDemo)] = " D ";
    values[IndexOf(EngineText::kExitsTitle)] = "Cesty";
    values[IndexOf(EngineText::kVersion)] = "";
    const std::string bytes = EngineTextsFileBytes(values);
    EXPECT_EQ(bytes, "exits_title=Cesty\r\nversion=\r\ndemo= D \r\n");
    EngineTextValues back;
    ASSERT_FALSE(Parse(bytes, back));
    EXPECT_EQ(back, values);
}

TEST(EngineTexts, ShowTodaysTextsUntilTheWorldSetsItsOwn) {
    EngineTexts texts;
    for (const EngineTextEntry& entry : kEngineTexts)
        EXPECT_EQ(texts[entry.text], entry.today.view()) << entry.key;
    // A text of the CPU panel's line is padded to its room, a title is not.
    texts.Set(EngineText::kRefusal, "Ne.");
    texts.Set(EngineText::kExitsTitle, "Cesty");
    EXPECT_EQ(texts[EngineText::kRefusal], "Ne." + std::string(kCpuLineRoom - 3, ' '));
    EXPECT_EQ(texts[EngineText::kExitsTitle], "Cesty");
    EXPECT_EQ(texts[EngineText::kClockTitle], TodaysText(EngineText::kClockTitle));
    texts.Clear();
    EXPECT_EQ(texts[EngineText::kRefusal], TodaysText(EngineText::kRefusal));
}

TEST(EngineTexts, AreLoadedFromTheWorldsFileAndADamagedOneIsARuntimeError) {
    testing::TempDir dir;
    const std::string path = dir.File("texts.txt");
    EngineTexts texts;
    texts.Set(EngineText::kDemo, "left over");
    // No file: today's texts.
    LoadEngineTexts(path, texts);
    EXPECT_EQ(texts[EngineText::kDemo], TodaysText(EngineText::kDemo));

    dir.Write("texts.txt", {'d', 'e', 'm', 'o', '=', 'D', '\r', '\n'});
    LoadEngineTexts(path, texts);
    EXPECT_EQ(texts[EngineText::kDemo], "D");

    struct Case {
        std::string bytes, detail;
    };
    const std::vector<Case> cases = {
        {"demo=D\r\nnic\r\n", "line 2: a line is KEY=TEXT"},
        {"demo=D\r\nexits_title=" + std::string(13, 'e') + "\r\n",
         "line 2: the text of exits_title is 1 character longer than its room of 12"},
        {std::string(kMostEngineTextsFileBytes + 100, 'x'), "more than a texts file holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        dir.Write("texts.txt", std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
        testing::ExpectRuntimeError(
            kRangeCheckError, "texts.txt", [&] { LoadEngineTexts(path, texts); }, c.detail);
    }
}

}  // namespace
}  // namespace vartomel

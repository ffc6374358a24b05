/*
 * Checks how LineReader cuts a file's bytes into lines and which runtime errors its calls end
 * with. ReadLines writes the bytes to a real file and takes one reader through open, reading to
 * the end and close, and a table pairs byte strings with the lines they must give. The failure
 * test calls the reader directly, since there the error is the result.
 */
#include "platform/line_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

std::vector<std::string> ReadLines(const testing::TempDir& dir, const std::string& bytes) {
    dir.Write("help.txt", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    LineReader reader(dir.File("help.txt"));
    reader.Open();
    std::vector<std::string> lines;
    // Starts non-empty, so the check after the loop shows that NextLine empties the string when it
    // reports the end.
    std::string line = "stale";
    while (reader.NextLine(line)) lines.push_back(line);
    EXPECT_EQ(line, "");
    EXPECT_FALSE(reader.NextLine(line));  // and stays at the end
    reader.Close();
    return lines;
}

TEST(LineReader, CutsTheTextIntoLines) {
    testing::TempDir dir;
    // A CR LF pair split across the reader's 4096-byte blocks.
    const std::string acrossBlocks = std::string(4095, 'a') + "\r\nb";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not start another: "\r\n" gives one empty line, an empty
    // file none, and Ctrl-Z right after a line end adds nothing.
    const Case cases[] = {
        {"empty", "", {}},
        {"one line end only", "\r\n", {""}},
        {"CR LF", "jedna\r\ndva\r\n", {"jedna", "dva"}},
        {"LF, last line without an end", "jedna\n\ndva", {"jedna", "", "dva"}},
        {"lone CR", "jedna\rdva", {"jedna", "dva"}},
        {"LF CR is two line ends", "jedna\n\rdva", {"jedna", "", "dva"}},
        {"Ctrl-Z ends the text", "jedna\r\ndva\x1atri\r\n", {"jedna", "dva"}},
        {"Ctrl-Z after a line end", "jedna\r\n\x1a", {"jedna"}},
        {"bytes above 127 and zero bytes kept",
         std::string("\xA0\xB5\0x", 4) + "\n",
         {std::string("\xA0\xB5\0x", 4)}},
        {"a line of 255 is kept whole",
         std::string(255, 'x') + "\ny",
         {std::string(255, 'x'), "y"}},
        {"a longer one is cut to 255, its rest passed over",
         std::string(255, 'x') + std::string(5000, 'z') + "\r\ny",
         {std::string(255, 'x'), "y"}},
        {"across the reader's blocks", acrossBlocks, {std::string(255, 'a'), "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadLines(dir, c.bytes), c.lines);
    }
}

TEST(LineReader, FailuresAreRuntimeErrorsNamingTheFile) {
    testing::TempDir dir;
    LineReader missing(dir.File("help.txt"));
    testing::ExpectRuntimeError(kFileNotFound, "help.txt", [&] { missing.Open(); });
    // The name that was missing a moment ago is now a folder, so the same call fails with another
    // number.
    std::filesystem::create_directory(dir.File("help.txt"));
    LineReader directory(dir.File("help.txt"));
    testing::ExpectRuntimeError(kAccessDenied, "help.txt", [&] { directory.Open(); });
    // Never opened, so it is Close that has to fail.
    LineReader notOpen(dir.File("other.txt"));
    testing::ExpectRuntimeError(kAccessDenied, "other.txt", [&] { notOpen.Close(); });
}

}  // namespace
}  // namespace vartomel

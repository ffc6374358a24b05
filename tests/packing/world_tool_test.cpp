// vartomel-world pack|unpack DIR, run as the author runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "packing/file_sets.hpp"
#include "platform/cp852.hpp"
#include "platform/line_reader.hpp"
#include "tests/support/file_stems.hpp"
#include "tests/support/planted_files.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the tool with the given arguments, output and errors to out.txt in
// dir; returns the exit code.
int RunTool(const testing::TempDir& dir, const std::string& arguments) {
    const testing::ProgramResult run =
        testing::RunProgram({VARTOMEL_WORLD_BINARY, testing::WordsOf(arguments)});
    std::ofstream(dir.File("out.txt"), std::ios::binary) << run.output << run.errors;
    return run.exitCode;
}

// Gives the text of the last run only, as each RunTool starts out.txt anew.
std::string Output(const testing::TempDir& dir) {
    const Bytes bytes = dir.Read("out.txt");
    return {bytes.begin(), bytes.end()};
}

TEST(PackWorldToolTest, PackThenUnpackGivesBackTheThirteenFiles) {
    testing::TempDir dir;
    std::vector<Bytes> world;
    // One index serves both the stems and kWorldSet, so the two must list the files in the same
    // order for the record sizes to fit.
    for (std::size_t i = 0; i < testing::kWorldFileStems.size(); ++i) {
        // A whole number of records: pack refuses anything else.
        Bytes file(RecordSizeOf(kWorldSet[i]) * (1 + i % 3), 0);
        // Each file has its own letter, so files that change places are noticed. File 2 has 'c' at
        // offsets 2, 7, 12 and so on, with runs of four zeros between.
        for (std::size_t at = i; at < file.size(); at += 5)
            file[at] = static_cast<std::uint8_t>('a' + i);
        world.push_back(file);
        dir.Write(std::string(testing::kWorldFileStems[i]) + ".dta", file);
    }
    ASSERT_EQ(RunTool(dir, "pack " + dir.Path().string()), 0) << Output(dir);
    // With the plain files gone, the comparison below can pass only on what unpack writes.
    for (const std::string_view name : testing::kWorldFileStems)
        std::filesystem::remove(dir.File(std::string(name) + ".dta"));

    ASSERT_EQ(RunTool(dir, "unpack " + dir.Path().string()), 0) << Output(dir);
    for (std::size_t i = 0; i < testing::kWorldFileStems.size(); ++i) {
        const std::string name(testing::kWorldFileStems[i]);
        EXPECT_EQ(dir.Read(name + ".dta"), world[i]) << name;
        EXPECT_TRUE(std::filesystem::exists(dir.File(name + ".kpf"))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("data.cfg.tmp")));
}

TEST(PackWorldToolTest, UsageErrorsExitWithTwoAndRuntimeErrorsWithTheirNumber) {
    testing::TempDir dir;
    // In turn: no verb, no folder, an unknown verb, and one folder too many.
    for (const char* arguments : {"", "pack", "compress .", "pack a b"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunTool(dir, arguments), 2);
        EXPECT_NE(Output(dir).find("usage: vartomel-world pack|unpack|demo DIR"),
                  std::string::npos);
    }
    for (const std::string_view name : testing::kWorldFileStems)
        dir.Write(std::string(name) + ".kpf", {'x'});
    // Three bytes are less than one record of nine, so reading the table fails with runtime error
    // 100, which becomes the exit code.
    dir.Write("data.cfg", {0, 0, 0});
    EXPECT_EQ(RunTool(dir, "unpack " + dir.Dir()), 100);
    EXPECT_NE(Output(dir).find(dir.File("data.cfg")), std::string::npos) << Output(dir);
}

// A world folder shared by someone else may hold a link where the tool
// writes a plain file (unpack: runtime error 5, as the game refuses it) or
// reads one (pack: a refused input, exit 2), each naming it, and the file
// the link leads to is left alone.
TEST(PackWorldToolTest, UnpackAndPackRefuseALinkOrAFifoAndWriteNothingOutside) {
    struct Case {
        const char* verb;
        const char* name;
        int exitCode;
    } cases[] = {{"unpack", "pred.dta", 5}, {"unpack", "lokace.dta", 5}, {"pack", "lokace.dta", 2}};
    for (const Case& c : cases) {
        for (const testing::Plant plant : testing::kEveryPlant) {
            SCOPED_TRACE(std::string(c.verb) + " with " + c.name + " " + testing::NameOf(plant));
            testing::TempDir dir;
            for (std::size_t i = 0; i < testing::kWorldFileStems.size(); ++i)
                dir.Write(std::string(testing::kWorldFileStems[i]) + ".dta",
                          Bytes(RecordSizeOf(kWorldSet[i]), 1));
            // The first packing runs while the files are all regular ones, so that the second run
            // has a whole world before it and fails because of the planted name.
            ASSERT_EQ(RunTool(dir, "pack " + dir.Dir()), 0) << Output(dir);
            testing::PlantedFile planted(dir, c.name, plant);
            EXPECT_EQ(RunTool(dir, std::string(c.verb) + " " + dir.Dir()), c.exitCode)
                << Output(dir);
            EXPECT_NE(Output(dir).find(dir.File(c.name)), std::string::npos) << Output(dir);
            EXPECT_TRUE(planted.OutsideUnchanged());
        }
    }
}

TEST(PackWorldToolTest, DemoWritesAHelpFileThatFitsTheHelpFrame) {
    testing::TempDir dir;
    ASSERT_EQ(RunTool(dir, "demo " + dir.Path().string()), 0) << Output(dir);
    // The lines stay in code page 852, one byte to a character, so line.size() is the width in the
    // frame. In UTF-8 the accented letters would take two bytes each and count double.
    LineReader help(dir.File("help.txt"));
    help.Open();
    std::vector<std::string> lines;
    for (std::string line; help.NextLine(line);) lines.push_back(line);
    help.Close();
    EXPECT_GT(lines.size(), 10u);
    EXPECT_LE(lines.size(), 38u);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 76u) << Cp852ToUtf8(line);
        // Where char is signed, letters above 0x7F are negative and would fail the comparison
        // without the cast: 0xB5 would count as -75.
        for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 32) << Cp852ToUtf8(line);
    }
    // Code page 852, as every text of the game.
    EXPECT_NE(Cp852ToUtf8(lines[0]).find("NÁPOVĚDA"), std::string::npos) << Cp852ToUtf8(lines[0]);
    // The last line needs its newline too: without it the count would be one less than the number
    // of lines read.
    const Bytes bytes = dir.Read("help.txt");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              static_cast<std::ptrdiff_t>(lines.size()));
}

}  // namespace
}  // namespace vartomel

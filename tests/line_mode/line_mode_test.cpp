// The game in line mode (vartomel --plain), the real binary fed from a file
// as from a pipe: the demo's walkthrough to its ending, the same lines as the
// headless player's transcript, saving and loading across runs, the help,
// and the end of the input ending the game as END does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/demo_world.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {
namespace {

// The demo sets its own engine texts: its exits title and its last closing
// line; a world that sets none ends with the engine's own.
const std::string kSightLineStart = "Můžeš jít na: ";
const std::string kClosingLast = " Tohle byla jen ukázka. Vlastní ostrov si můžeš napsat sám!";
const std::string kEnginesClosingLast = " TOTO JE DEMO !!!!!!";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Walkthrough() {
    return ReadText(std::filesystem::path(VARTOMEL_DEMO_SOURCE) / "walkthrough.txt");
}

class LineMode : public ::testing::Test {
  protected:
    void SetUp() override { CopyBuiltDemo(world_.Path()); }

    ProgramResult Play(const std::string& input) {
        return RunProgram({.program = VARTOMEL_BINARY,
                           .arguments = {"--plain", world_.Path().string()},
                           .input = input});
    }
    // The headless player's transcript of the same keys, on the same world.
    std::string Headless(const std::string& keys) {
        const std::string script = scratch_.File("keys.txt");
        std::ofstream(script, std::ios::binary) << keys;
        const ProgramResult result =
            RunProgram({.program = VARTOMEL_WORLD_BINARY,
                        .arguments = {"play", BuiltDemo().string(), "--keys", script}});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        return result.output;
    }
    // The headless player's transcript as the line mode prints it: a rule
    // under a text and the empty line after it are one empty line, and a
    // prompt that begins with the one line of text since the last command or
    // prompt (a not-found text, the way that is not there), up to a blank,
    // is not printed again.
    static std::string AsTheLineModePrintsIt(const std::string& transcript) {
        const std::string rule(80, '-');
        const std::string promptMark = "[CPU] ";
        std::string printed;
        std::vector<std::string> texts;  // since the last command or prompt
        bool afterRule = false;
        for (const std::string& line : LinesOf(transcript)) {
            if (std::exchange(afterRule, false) && line.empty()) continue;
            if (line == rule) {
                printed += '\n';
                afterRule = true;
                continue;
            }
            if (line.starts_with("> ")) {
                texts.clear();
            } else if (line.starts_with(promptMark)) {
                const std::string prompt = line.substr(promptMark.size());
                const bool repeats =
                    texts.size() == 1 && (prompt == texts[0] || prompt.starts_with(texts[0] + " "));
                texts.clear();
                if (repeats) continue;
            } else if (!line.empty()) {
                texts.push_back(line);
            }
            printed += line + '\n';
        }
        return printed;
    }
    // What line mode prints and the headless player does not: the line
    // before each prompt and the closing lines after the game.
    static std::string SharedLines(const std::string& output) {
        std::string shared;
        for (const std::string& line : LinesOf(output)) {
            if (line.rfind(kSightLineStart, 0) == 0) continue;
            if (line == "> ") continue;  // the prompt the end of the input answered
            shared += line + '\n';
        }
        const auto closing = shared.rfind("\nvartomel - ");
        return closing == std::string::npos ? shared : shared.substr(0, closing);
    }
    std::vector<std::string> PlainFilesLeft() const {
        std::vector<std::string> plain;
        for (const auto& entry : std::filesystem::directory_iterator(world_.Path()))
            if (entry.path().extension() == ".dta") plain.push_back(entry.path().filename());
        return plain;
    }

    TempDir world_, scratch_;
};

TEST_F(LineMode, TheWalkthroughReachesTheEndingWithTheHeadlessPlayersLines) {
    const ProgramResult result = Play(Walkthrough());
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_NE(result.output.find("\n[CPU] Stiskni klávesu a hra skončí.\n"), std::string::npos)
        << result.output;
    EXPECT_EQ(LinesOf(result.output).back(), kClosingLast);
    // Plain text only: no control sequence, no control byte but the newline.
    for (const char byte : result.output)
        ASSERT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 32) << int(byte);
    EXPECT_EQ(SharedLines(result.output), AsTheLineModePrintsIt(Headless(Walkthrough())));
    // No rule of dashes is left for a screen reader to read.
    EXPECT_EQ(result.output.find("-----"), std::string::npos);
    EXPECT_TRUE(PlainFilesLeft().empty());
}

// A refusal, a save, a death-free walk, a load and a command typed while the
// game waits for a key: the same lines as the headless player's.
TEST_F(LineMode, ASessionGivesTheHeadlessPlayersLines) {
    const std::string keys =
        "xyz\n"  // a refusal, then a wait for a key that the next command answers
        "pro krab\n"
        "pro smrk\n"  // nothing of that name here
        "j\n"         // no way there
        "z\n"
        "save\n"
        "seb mušle\n"
        "v\n"
        "load\n"
        "o\n"
        "end\n";
    const ProgramResult result = Play(keys);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(SharedLines(result.output), AsTheLineModePrintsIt(Headless(keys)));
}

TEST_F(LineMode, ShowsWhatThePanelsShowBeforeEachPrompt) {
    const ProgramResult result = Play("z\nseb mušle\n");
    const std::vector<std::string> lines = LinesOf(result.output);
    std::vector<std::string> sights;
    for (const std::string& line : lines)
        if (line.rfind(kSightLineStart, 0) == 0) sights.push_back(line);
    EXPECT_EQ(sights, (std::vector<std::string>{
                          "Můžeš jít na: S V Z | Vidíš tyto věci: Loďka | Inventář: Lék, Nůž",
                          "Můžeš jít na: S V Z | Vidíš tyto věci: Mušle | Inventář: Lék, Nůž",
                          "Můžeš jít na: S V Z | Vidíš tyto věci: - | Inventář: Lék, Nůž, Mušle"}));
    // Each prompt with the command after it, as a terminal echoes it.
    EXPECT_NE(result.output.find("\n> z\n"), std::string::npos);
    EXPECT_NE(result.output.find("\n> seb mušle\n"), std::string::npos);
}

// A not-found text and the way that is not there are printed once: the CPU
// panel's prompt, which says the same again, is left out. The refusal,
// which only the prompt says, is printed.
TEST_F(LineMode, WhatTheMessageSaysThePromptDoesNotSayAgain) {
    const ProgramResult result = Play("pro smrk\nj\nxyz\nend\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<std::string> lines = LinesOf(result.output);
    const auto count = [&lines](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&part](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count("Nic takového tu není."), 1) << result.output;
    EXPECT_EQ(count("Tudy cesta nevede."), 1) << result.output;
    EXPECT_EQ(count("[CPU] Promiň, ale tomu nerozumím. Stiskni klávesu."), 1) << result.output;
}

// The words as Czech players type them, and a tab between them, reach the
// game as they do on the terminal.
TEST_F(LineMode, CzechVerbsAndTabsAreTyped) {
    const ProgramResult result = Play("jdi na západ\nseber\tmušle\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(
        result.output.find("Můžeš jít na: S V Z | Vidíš tyto věci: - | Inventář: Lék, Nůž, Mušle"),
        std::string::npos)
        << result.output;
}

// Where the input ends at the pause before more text, the rest of the text
// is printed before the game ends.
TEST_F(LineMode, TheTextAfterAPauseIsPrintedWhenTheInputEndsThere) {
    std::ofstream(scratch_.File("world.yaml"), std::ios::binary)
        << "intro: Start.\n"
           "ending: Konec.\n"
           "locations:\n"
           "  here: {description: Tady., items: [hammock]}\n"
           "items:\n"
           "  hammock:\n"
           "    name: Sit\n"
           "    takeable: false\n"
           "    staged_use: [\"Lehl sis.\"]\n"
           "    kills: [use]\n"
           "    death: {use: Uz ses neprobudil.}\n";
    TempDir built;
    const ProgramResult build = RunProgram({.program = VARTOMEL_WORLD_BINARY,
                                            .arguments = {"build", scratch_.Path().string(), "-o",
                                                          built.Path().string(), "--unchecked"}});
    ASSERT_EQ(build.exitCode, 0) << build.errors;
    for (const std::string input : {"pou sit", "pou sit\n"}) {
        const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                                 .arguments = {"--plain", built.Path().string()},
                                                 .input = input});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(result.output.find("> pou sit\nLehl sis.\n\n[CPU] To ještě není všechno. "
                                     "Zmáčkni něco.\nUz ses neprobudil.\n"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(LinesOf(result.output).back(), kEnginesClosingLast);
    }
}

// The end of the input ends the game as END does: the save set is packed,
// and the next run loads it.
TEST_F(LineMode, TheEndOfTheInputEndsAsEndAndTheSaveIsKept) {
    ProgramResult first = Play("z\nseb mušle\nsave\nv");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(LinesOf(first.output).back(), kClosingLast);
    EXPECT_TRUE(PlainFilesLeft().empty());
    ASSERT_TRUE(std::filesystem::exists(world_.Path() / "save.kpf"));

    const ProgramResult second = Play("load\n");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(
        second.output.find("Můžeš jít na: S V Z | Vidíš tyto věci: - | Inventář: Lék, Nůž, Mušle"),
        std::string::npos)
        << second.output;
}

// SIGINT (Ctrl-C), SIGTERM and SIGHUP while the game waits end it as END
// does: the closing lines, exit code 0, the plain files deleted and the save
// set packed.
TEST_F(LineMode, AnEndingSignalEndsAsEnd) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        RunningProgram game(
            {.program = VARTOMEL_BINARY, .arguments = {"--plain", world_.Path().string()}});
        game.Write("s\nsave\n");
        // The game waits for the next key after the message.
        ASSERT_TRUE(game.WaitForOutput("> save\n[CPU] Pozice byla úspěšně uložena\n"))
            << game.Finish().output;
        game.Signal(signal);
        const ProgramResult result = game.Finish();
        EXPECT_EQ(result.exitCode, 0) << signal << " ended by " << result.signal << result.errors;
        EXPECT_EQ(LinesOf(result.output).back(), kClosingLast) << signal;
        EXPECT_TRUE(PlainFilesLeft().empty()) << signal;
        EXPECT_TRUE(std::filesystem::exists(world_.Path() / "save.kpf")) << signal;
        std::filesystem::remove(world_.Path() / "save.kpf");
    }
}

// Under nohup the hang-up signal is ignored, and stays so: the game plays on.
TEST_F(LineMode, AHangUpIgnoredAtTheStartStaysIgnored) {
    RunningProgram game({.program = "/usr/bin/nohup",
                         .arguments = {VARTOMEL_BINARY, "--plain", world_.Path().string()}});
    game.Write("s\nsave\n");
    ASSERT_TRUE(game.WaitForOutput("> save\n[CPU] Pozice byla úspěšně uložena\n"))
        << game.Finish().output;
    game.Signal(SIGHUP);
    game.Write("load\n");
    ASSERT_TRUE(game.WaitForOutput("> load\n")) << game.Finish().output;
    const ProgramResult result = game.Finish();
    EXPECT_EQ(result.exitCode, 0) << "ended by " << result.signal << result.errors;
    EXPECT_EQ(LinesOf(result.output).back(), kClosingLast);
}

// A world source's closing lines are built into the world and shown after
// its game instead of the engine's.
TEST_F(LineMode, AWorldsOwnClosingLinesEndItsGame) {
    std::ofstream(scratch_.File("world.yaml"), std::ios::binary)
        << "intro: Start.\n"
           "ending: Konec.\n"
           "closing: |\n"
           "  Díky, že jsi hrál.\n"
           "\n"
           "  Svět napsal autor.\n"
           "locations:\n"
           "  here: {description: Tady.}\n";
    TempDir built;
    const ProgramResult build =
        RunProgram({.program = VARTOMEL_WORLD_BINARY,
                    .arguments = {"build", scratch_.Path().string(), "-o", built.Path().string()}});
    ASSERT_EQ(build.exitCode, 0) << build.errors;
    const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                             .arguments = {"--plain", built.Path().string()},
                                             .input = "end\n"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("> end\nDíky, že jsi hrál.\n\nSvět napsal autor.\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(LinesOf(result.output).back(), "Svět napsal autor.");
}

// A world's own texts in the line mode: the panels' titles in the line
// before each prompt, its refusal and its prompts.
TEST_F(LineMode, AWorldsOwnTextsAreItsLines) {
    std::ofstream(scratch_.File("world.yaml"), std::ios::binary)
        << "intro: Start.\n"
           "ending: Konec.\n"
           "texts:\n"
           "  exits_title: Cesty\n"
           "  visible_title: Kolem\n"
           "  inventory_title: Neseš\n"
           "  intro_prompt: Dál.\n"
           "  refusal: Cože?\n"
           "  position_saved: Uloženo.\n"
           "locations:\n"
           "  here: {description: Tady., exits: {north: out}}\n";
    TempDir built;
    const ProgramResult build =
        RunProgram({.program = VARTOMEL_WORLD_BINARY,
                    .arguments = {"build", scratch_.Path().string(), "-o", built.Path().string()}});
    ASSERT_EQ(build.exitCode, 0) << build.errors;
    const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                             .arguments = {"--plain", built.Path().string()},
                                             .input = "zpivej\nsave\nend\n"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    for (const char* line : {"\n[CPU] Dál.\n", "\nCesty: S | Kolem: - | Neseš: -\n",
                             "\n> zpivej\n[CPU] Cože?\n", "\n[CPU] Uloženo.\n"})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << " in\n" << result.output;
    EXPECT_EQ(result.output.find(kSightLineStart), std::string::npos) << result.output;
}

// HELP prints the help text as lines, as the help frame shows it; an empty
// line (Enter) leaves it.
TEST_F(LineMode, HelpPrintsTheHelpText) {
    const ProgramResult result = Play("help\n\nend\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::string expected;
    for (std::string line :
         LinesOf(ReadText(std::filesystem::path(VARTOMEL_DEMO_SOURCE) / "help.txt"))) {
        line.erase(line.find_last_not_of(" \r") + 1);
        expected += line + '\n';
    }
    EXPECT_NE(result.output.find("> help\n" + expected), std::string::npos) << result.output;
}

// The lock is taken as the terminal game takes it: while another game holds
// it, the start is refused before a file is touched.
TEST_F(LineMode, AGameHoldingTheDirectoryRefusesTheStart) {
    const std::filesystem::path lockPath = world_.Path() / "vartomel.lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const ProgramResult result = Play("end\n");
    ::close(lock);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find("another game is playing in"), std::string::npos) << result.errors;
    EXPECT_TRUE(PlainFilesLeft().empty());
}

// A write to standard output that fails (a full disk) is an error: the game
// ends there as END ends it, and the program exits with 1 and says why on
// stderr. The same for the help and the version.
TEST_F(LineMode, AnOutputThatCannotBeWrittenIsAnError) {
    const std::vector<std::vector<std::string>> runs = {
        {"--plain", world_.Path().string()}, {"--help"}, {"--version"}};
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" > /dev/full", VARTOMEL_BINARY};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        const ProgramResult result =
            RunProgram({.program = "/bin/sh", .arguments = shell, .input = "s\nsave\nend\n"});
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_NE(result.errors.find("vartomel: standard output could not be written (No space "
                                     "left on device)"),
                  std::string::npos)
            << result.errors;
        EXPECT_TRUE(PlainFilesLeft().empty());
    }
}

// A line longer than the 4096 bytes an input line is read up to is cut
// there, never inside a character, the rest of it passed over to its
// newline, and the player is told so after the command; a comment is passed
// over whole without a word. The lines after it are read as ever.
TEST_F(LineMode, ALineLongerThanTheBoundIsCutAndThePlayerToldSo) {
    std::string longWord;
    for (int i = 0; i < 500000; ++i) longWord += "ž";  // a megabyte of two-byte letters
    const std::string notice = "Řádek byl delší než 4096 bajtů: jeho zbytek byl vynechán.";
    const ProgramResult result =
        Play("# " + std::string(10000, 'x') + "\no " + longWord + "\n\nsave\nend\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<std::string> lines = LinesOf(result.output);
    const auto echo = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("> o žž");
    });
    ASSERT_NE(echo, lines.end()) << result.output;
    // "> o " and then whole letters, as many as fit in 4096 bytes with "o ".
    EXPECT_EQ(*echo, "> o " + longWord.substr(0, 4094));
    ASSERT_NE(echo + 1, lines.end());
    EXPECT_EQ(echo[1], notice);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), notice), 1);
    EXPECT_NE(result.output.find("[CPU] Pozice byla úspěšně uložena"), std::string::npos)
        << result.output.substr(0, 2000);
    EXPECT_TRUE(std::filesystem::exists(world_.Path() / "save.kpf"));
}

}  // namespace
}  // namespace vartomel::testing

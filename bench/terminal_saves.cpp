// SAVE, and NEWGAME right after a LOAD, of a world of 10,000 locations in the
// real binary (pty harness, 80x50), against cp of the same four working
// files in the same run: from Enter to what the game shows when it is done
// ("Pozice byla úspěšně uložena"; the intro's prompt). Medians of several
// runs, each taken right after the one before, as a player would.
//
// Usage: bench_terminal_saves [path of the vartomel binary]

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/figures.hpp"
#include "bench/support/run_program.hpp"
#include "compile/packed_world.hpp"
#include "compile/world_files.hpp"
#include "packing/data_file_table.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace {

using vartomel::bench::Figure;
using vartomel::bench::Median;
using vartomel::bench::RunProgram;
using vartomel::testing::PtyTerminal;
using Key = PtyTerminal::Key;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRuns = 11;
// The game redraws its clock every second, so this silence has to stay well under a second, or
// waiting for quiet could run into the next tick.
constexpr milliseconds kQuiet{80};
const std::string kWaitingText = "Čekám na rozkazy.";
const std::string kSaved = "Pozice byla úspěšně uložena";

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Owns one running game. The constructor returns with the game at its prompt, and each timed
// command has to start from there. Time() stops at the text it was given, which may be a screen
// still waiting for a key, so the caller brings the prompt back.
class Game {
  public:
    // A failed wait throws out of the constructor, so the destructor does not run and no "end" is
    // typed; term_ is still released as a finished member.
    Game(const std::string& binary, const std::string& directory) {
        PtyTerminal::Options options;
        options.program = binary;
        options.workingDirectory = directory;
        term_ = std::make_unique<PtyTerminal>(options);
        Expect(term_->WaitForText(1, 50, vartomel::testing::kLogoPrompt), "no logo");
        term_->Press(Key::kEnter);
        // The world is unpacked between the logo key and the intro, which for 10,000 locations may
        // need far longer than an ordinary screen change.
        Expect(term_->WaitForText(19, 2, vartomel::testing::kIntroPrompt, milliseconds(20000)),
               "no intro");
        term_->WaitQuiet(kQuiet);
        term_->Press(Key::kEnter);
        WaitForPrompt();
    }
    // Also runs when a failed step unwinds the stack. END packs the save set before the game
    // exits, hence the long wait.
    ~Game() {
        term_->Type("end");
        term_->Press(Key::kEnter);
        term_->WaitExit(milliseconds(20000));
    }

    void Expect(bool condition, const std::string& what) {
        if (!condition) throw std::runtime_error(what);
    }
    void WaitForPrompt() {
        Expect(term_->WaitForText(19, 2, kWaitingText) && term_->WaitQuiet(kQuiet), "no prompt");
    }

    // Types the command, and times Enter to the text at (19, 2).
    double Time(const std::string& command, const std::string& done) {
        term_->Type(command);
        // The echo must be complete before the clock starts, so that typing the command is not
        // part of the measured time.
        Expect(term_->WaitForText(3, 43, command) && term_->WaitQuiet(kQuiet), "no echo");
        const auto start = Clock::now();
        term_->Press(Key::kEnter);
        // The time means something only if this text is not already at (19, 2) when Enter is
        // pressed.
        Expect(term_->WaitForText(19, 2, done, milliseconds(20000)), command + " did not finish");
        // Read before the quiet wait below, which would otherwise add at least 80 ms to each
        // sample.
        const double time = MillisecondsSince(start);
        term_->WaitQuiet(kQuiet);
        return time;
    }

    void PressEnter() { term_->Press(Key::kEnter); }

  private:
    std::unique_ptr<PtyTerminal> term_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : VARTOMEL_BINARY;
    try {
        // Declared before the game, so the directory outlives the process that works in it.
        const vartomel::testing::TempDir temp;
        vartomel::WorldFiles world;
        world.Location(10000);
        world.Intro("Intro.");
        world.Ending("Konec.");
        vartomel::WritePackedWorld(world, temp.Dir(), "LOGO");

        std::vector<double> save, newGame, cp;
        {
            // The inner block ends the game before the copies are removed and the figures printed.
            Game game(binary, temp.Path().string());
            for (int run = 0; run < kRuns; ++run) {
                save.push_back(game.Time("save", kSaved));
                game.PressEnter();
                game.WaitForPrompt();
                // This time is dropped: the load only puts the game in the state from which
                // NEWGAME is measured.
                game.Time("load", kWaitingText);
                newGame.push_back(game.Time("newgame", vartomel::testing::kIntroPrompt));
                game.PressEnter();
                game.WaitForPrompt();

                // cp of the four working files, as the game has them now.
                const auto start = Clock::now();
                for (const vartomel::DataFileEntry& entry : vartomel::kDataFiles) {
                    if (entry.role != vartomel::FileRole::kWorking) continue;
                    const std::string from = temp.Dir() + std::string(entry.name);
                    // One process per file, so the yardstick includes starting cp each time. The
                    // copies lie beside their sources, and later runs overwrite those of the
                    // first.
                    if (!RunProgram({"/bin/cp", from, from + ".copy"}))
                        throw std::runtime_error("cp failed");
                }
                cp.push_back(MillisecondsSince(start));
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            if (entry.path().extension() == ".copy") std::filesystem::remove(entry.path());

        std::printf(
            "a world of 10,000 locations in %s, median of %d runs: SAVE %.1f ms, NEWGAME "
            "after LOAD %.1f ms, cp of the four working files %.1f ms\n",
            binary.c_str(), kRuns, Median(save), Median(newGame), Median(cp));
        // With medians of 24 ms for SAVE and 20 ms for cp the ratio is 1.2, which still meets the
        // target.
        const double saveRatio = Median(save) / Median(cp);
        const double newGameRatio = Median(newGame) / Median(cp);
        // Rows with "-" as target pass unconditionally; they give the times behind the ratios.
        std::vector<Figure> figures{
            {"SAVE of 10,000 locations, against cp", saveRatio, "x", "<= 1.2 x", saveRatio <= 1.2},
            {"NEWGAME after LOAD of 10,000 locations, against cp", newGameRatio, "x", "<= 1.2 x",
             newGameRatio <= 1.2},
            {"SAVE of 10,000 locations", Median(save), "ms", "-", true},
            {"NEWGAME after LOAD of 10,000 locations", Median(newGame), "ms", "-", true},
            {"cp of the four working files", Median(cp), "ms", "-", true},
        };
        // A missed target does not change the exit code; only an exception makes the program
        // return 1.
        vartomel::bench::PrintFigures(figures);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the saves failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

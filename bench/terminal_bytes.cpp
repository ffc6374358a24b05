// How many bytes the game sends to the terminal for what the player sees:
// the first draw of the main screen, each typed key of a command, the
// refusal that follows, and an idle tick of the game clock. The real binary
// runs in the pty harness (xterm-256color, 80x50) in an empty directory.
//
// Bytes, not time, because they are what a slow link or a remote session
// pays for, and they do not depend on the machine. Each scenario starts a
// fresh game and adds rows to one table; a new measurement is a new entry in
// kScenarios.
//
// Usage: bench_terminal_bytes [path of the vartomel binary]

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace {

using vartomel::testing::PtyTerminal;
using Key = PtyTerminal::Key;
using std::chrono::milliseconds;

const std::string kStatusLine =
    "F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. ";
const std::string kWaitingText = "Čekám na rozkazy.";
const std::string kRefusal = "Sorry, ale tohle nechápu. Zmáčkni klávesu.";

// Output has ended when nothing more comes for this long.
constexpr milliseconds kQuiet{150};

// One row of the table: a step and the bytes of each time it was measured.
struct Row {
    std::string step;
    std::vector<std::uint64_t> bytes;
};

class Session {
  public:
    Session(const std::string& binary, const std::string& directory) {
        PtyTerminal::Options options;
        options.program = binary;
        options.workingDirectory = directory;
        vartomel::testing::WriteTerminalWorld(directory);
        term_ = std::make_unique<PtyTerminal>(options);
    }
    ~Session() {
        if (!term_->Running()) return;
        term_->Type("end");
        term_->Press(Key::kEnter);
        term_->WaitExit();
    }

    PtyTerminal& Term() { return *term_; }

    // Fails the scenario, showing the screen's rows that hold anything.
    void Expect(bool condition, const char* what) {
        if (condition) return;
        std::string message = what;
        for (int row = 1; row <= term_->Rows(); ++row) {
            std::string line = term_->RowText(row);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) message += "\n  " + line;
        }
        throw std::runtime_error(message);
    }

    // Past the logo, the first screen: the main screen with the intro and its prompt.
    void WaitForIntro() {
        Expect(
            term_->WaitForText(1, 50, vartomel::testing::kLogoPrompt) && term_->WaitQuiet(kQuiet),
            "the logo did not appear");
        term_->Press(Key::kEnter);
        Expect(term_->WaitForText(1, 50, kStatusLine) &&
                   term_->WaitForText(19, 2, vartomel::testing::kIntroPrompt) &&
                   term_->WaitQuiet(kQuiet),
               "the intro did not appear");
    }

    void WaitForMainScreen() {
        if (!passedIntro_) {
            WaitForIntro();
            term_->Press(Key::kEnter);
            passedIntro_ = true;
        }
        Expect(term_->WaitForText(1, 50, kStatusLine) && term_->WaitForText(19, 2, kWaitingText) &&
                   term_->WaitQuiet(kQuiet),
               "the main screen did not appear");
    }

    std::string Clock() const { return term_->Text(71, 2, 8); }

    // Bytes written since the last call.
    std::uint64_t TakeBytes() {
        const std::uint64_t bytes = term_->BytesWritten();
        term_->ResetByteCount();
        return bytes;
    }

  private:
    std::unique_ptr<PtyTerminal> term_;
    bool passedIntro_ = false;
};

void FirstDraw(Session& session, std::vector<Row>& table) {
    PtyTerminal& term = session.Term();
    session.Expect(
        term.WaitForText(1, 50, vartomel::testing::kLogoPrompt) && term.WaitQuiet(kQuiet),
        "the logo did not appear");
    table.push_back({"start: the logo screen", {session.TakeBytes()}});
    term.Press(Key::kEnter);
    session.Expect(
        term.WaitForText(19, 2, vartomel::testing::kIntroPrompt) && term.WaitQuiet(kQuiet),
        "the intro did not appear");
    table.push_back({"unpacking, main screen and intro", {session.TakeBytes()}});
}

// Looks around: the description of kDescriptionLines lines scrolls through
// the message panel with its separator and empty line, one scroll a line.
void MessageScroll(Session& session, std::vector<Row>& table) {
    session.WaitForMainScreen();
    PtyTerminal& term = session.Term();
    Row perLine{"message panel: bytes per scrolled line", {}};
    for (int i = 0; i < 3; ++i) {
        term.Type("o");
        session.Expect(term.WaitForText(3, 43, "o") && term.WaitQuiet(kQuiet), "o was not echoed");
        session.TakeBytes();
        term.Press(Key::kEnter);
        session.Expect(term.WaitForText(19, 2, kWaitingText) && term.WaitQuiet(kQuiet),
                       "looking around did not finish");
        perLine.bytes.push_back(session.TakeBytes() / (vartomel::testing::kDescriptionLines + 2));
    }
    table.push_back(perLine);
}

// Types a command one key at a time. A key during whose echo the clock
// ticked is left out, so that each sample holds the echo alone; the command
// grows until enough clean samples are in.
void TypedCommand(Session& session, std::vector<Row>& table) {
    constexpr std::size_t kSamples = 6;
    const std::string keys = "xyzabcdefghijklmnopqrstuvw";
    session.WaitForMainScreen();
    PtyTerminal& term = session.Term();
    Row typed{"typed key of a command (echo)", {}};
    session.TakeBytes();
    for (std::size_t i = 0; i < keys.size() && typed.bytes.size() < kSamples; ++i) {
        const std::string clockBefore = session.Clock();
        term.Type(keys.substr(i, 1));
        session.Expect(term.WaitForText(3 + static_cast<int>(i), 43, keys.substr(i, 1)) &&
                           term.WaitQuiet(kQuiet),
                       "a typed key was not echoed");
        const std::uint64_t bytes = session.TakeBytes();
        if (session.Clock() == clockBefore) typed.bytes.push_back(bytes);
    }
    table.push_back(typed);

    term.Press(Key::kEnter);
    session.Expect(term.WaitForText(19, 2, kRefusal) && term.WaitQuiet(kQuiet),
                   "no refusal after Enter");
    table.push_back({"Enter and the refusal", {session.TakeBytes()}});

    term.Type(" ");
    session.Expect(term.WaitForText(19, 2, kWaitingText) && term.WaitQuiet(kQuiet),
                   "the waiting text did not come back");
    table.push_back({"next key: waiting text again", {session.TakeBytes()}});
}

void ClockTick(Session& session, std::vector<Row>& table) {
    session.WaitForMainScreen();
    PtyTerminal& term = session.Term();
    auto nextTick = [&] {
        const std::string before = session.Clock();
        session.Expect(
            term.WaitFor([&] { return session.Clock() != before; }, milliseconds(3000)) &&
                term.WaitQuiet(milliseconds(50)),
            "the clock did not move");
        return session.TakeBytes();
    };
    nextTick();  // from a tick's end on, each sample holds one whole tick
    Row tick{"idle second (clock redraw)", {}};
    for (int i = 0; i < 3; ++i) tick.bytes.push_back(nextTick());
    table.push_back(tick);
}

struct Scenario {
    const char* name;
    void (*run)(Session&, std::vector<Row>&);
};

constexpr Scenario kScenarios[] = {
    {"first draw", FirstDraw},
    {"message scroll", MessageScroll},
    {"typing", TypedCommand},
    {"clock", ClockTick},
};

void PrintTable(const std::vector<Row>& table) {
    std::printf("%-34s %4s %8s %8s %8s %9s\n", "step", "n", "min", "median", "max", "total");
    for (const Row& row : table) {
        if (row.bytes.empty()) {
            std::printf("%-34s %4d %8s %8s %8s %9s\n", row.step.c_str(), 0, "-", "-", "-", "-");
            continue;
        }
        std::vector<std::uint64_t> sorted = row.bytes;
        std::sort(sorted.begin(), sorted.end());
        std::uint64_t total = 0;
        for (std::uint64_t bytes : sorted) total += bytes;
        const std::size_t n = sorted.size();
        const double median = n % 2 == 1
                                  ? static_cast<double>(sorted[n / 2])
                                  : static_cast<double>(sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
        std::printf("%-34s %4zu %8llu %8.1f %8llu %9llu\n", row.step.c_str(), n,
                    static_cast<unsigned long long>(sorted.front()), median,
                    static_cast<unsigned long long>(sorted.back()),
                    static_cast<unsigned long long>(total));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : VARTOMEL_BINARY;
    std::vector<Row> table;
    int failures = 0;
    for (const Scenario& scenario : kScenarios) {
        const vartomel::testing::TempDir temp;
        const std::string directory = temp.Path().string();
        if (directory.empty()) {
            std::perror("mkdtemp");
            return 1;
        }
        try {
            Session session(binary, directory);
            scenario.run(session, table);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "scenario \"%s\" failed: %s\n", scenario.name, error.what());
            ++failures;
        }
    }
    std::fflush(stderr);
    std::printf("bytes written to an 80x50 xterm-256color terminal by %s\n\n", binary.c_str());
    PrintTable(table);
    return failures == 0 ? 0 : 1;
}

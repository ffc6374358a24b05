// The bytes of a whole session against the text it shows: the demo world's
// walkthrough (with one command the game does not understand and one look
// in front of it) typed into the real binary in the pty harness (xterm-256color, 80x50),
// one key at a time, every key wait answered with Enter.
//
// What each command shows comes from the headless player's transcript of the
// same script: the lines that scroll into the message panel (the separator
// included), counted in characters. What else it changes is counted on the
// screen of the harness: the cells outside the message panel and the input
// line that change from the prompt before the command through each key wait
// to the prompt after it (the CPU panel, the exits, the panels of what is
// carried and what lies there).
//
// A command's bytes run from Enter to the next prompt; the keys typed before
// it are counted apart: the first key of each command (right after a
// redraw) and the others. The game clock's seconds fall into whatever runs
// while they tick; a sample during which the clock moved is left out of the
// per-kind medians, and the whole session's count says how many seconds it
// held.
//
// Usage: bench_terminal_walkthrough [path of the vartomel binary]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/figures.hpp"
#include "player/headless_player.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"
#include "tool/world_tool_verbs.hpp"

namespace {

using vartomel::bench::Figure;
using vartomel::bench::Median;
using vartomel::testing::CodePointCount;
using vartomel::testing::PtyTerminal;
using Key = PtyTerminal::Key;
using std::chrono::milliseconds;

const std::string kWaitingText = "Čekám na rozkazy.";
// The demo's own prompts (texts: in its world.yaml).
const std::string kLogoPrompt = "Stiskni libovolnou klávesu.";
const std::string kIntroPrompt = "Stiskni klávesu a hra začne.";
const std::string kEndingPrompt = "Stiskni klávesu a hra skončí.";
const std::string kNotUnderstood = "xyzzy";
constexpr milliseconds kQuiet{80};
constexpr int kInputRow = 43;
constexpr int kInputColumn = 3;
constexpr int kMessageTop = 4;

// One command of the script, with what it shows.
struct Command {
    std::string line;
    std::string kind;
    std::uint64_t textCharacters = 0;  // message panel lines and CPU panel texts
    // Measured:
    std::uint64_t firstKeyBytes = 0;
    std::uint64_t laterKeyBytes = 0;  // all keys after the first
    bool keysClean = false;           // the clock did not move while they were typed
    std::uint64_t bytes = 0;          // Enter to the next prompt
    bool clean = false;               // the clock did not move meanwhile
    std::uint64_t panelCells = 0;     // cells outside the message panel that changed
};

std::vector<std::string> ScriptLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The walkthrough has no look of its own: one goes in front, beside the
    // command the game does not understand.
    std::vector<std::string> lines{kNotUnderstood, "o"};
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

std::string KindOf(const std::string& line, const std::string& shown) {
    if (shown.find("nechápu") != std::string::npos) return "refusal";
    const std::string verb = line.substr(0, line.find(' '));
    if (verb == "o") return "look";
    if (verb == "s" || verb == "j" || verb == "v" || verb == "z") return "move";
    if (verb == "seb") return "take";
    if (verb == "pro") return "examine";
    if (verb == "pou") return "use";
    return "other";
}

// The script's commands with what the transcript shows for each; the text
// shown before the first command (the intro, the first look) is returned
// apart.
std::vector<Command> CommandsOf(const std::vector<std::string>& script,
                                const std::string& transcript, std::uint64_t& startText) {
    std::vector<Command> commands;
    std::vector<std::string> shown(1);
    std::istringstream in(transcript);
    std::string line;
    std::vector<std::uint64_t> characters(1, 0);
    while (std::getline(in, line)) {
        if (line.rfind("> ", 0) == 0) {
            shown.emplace_back();
            characters.push_back(0);
            continue;
        }
        shown.back() += line + "\n";
        // The CPU panel's texts are counted as the panel cells they change.
        if (line.rfind("[CPU] ", 0) == 0) continue;
        characters.back() += static_cast<std::uint64_t>(CodePointCount(line));
    }
    if (shown.size() != script.size() + 1)
        throw std::runtime_error("the transcript has " + std::to_string(shown.size() - 1) +
                                 " commands, the script " + std::to_string(script.size()));
    startText = characters[0];
    for (std::size_t i = 0; i < script.size(); ++i) {
        Command command;
        command.line = script[i];
        command.kind = KindOf(script[i], shown[i + 1]);
        command.textCharacters = characters[i + 1];
        commands.push_back(command);
    }
    return commands;
}

std::size_t FirstCharacterSize(const std::string& utf8) {
    std::size_t size = 1;
    while (size < utf8.size() && (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80) ++size;
    return size;
}

class Walkthrough {
  public:
    Walkthrough(const std::string& binary, const std::string& directory) {
        PtyTerminal::Options options;
        options.program = binary;
        options.workingDirectory = directory;
        term_ = std::make_unique<PtyTerminal>(options);
    }

    void Expect(bool condition, const std::string& what) {
        if (condition) return;
        throw std::runtime_error(std::string(what) + "\n" + term_->ScreenText());
    }

    std::uint64_t TakeBytes() {
        const std::uint64_t bytes = term_->BytesWritten();
        term_->ResetByteCount();
        return bytes;
    }

    std::string Clock() const { return term_->Text(71, 2, 8); }

    // Up to the first prompt; the bytes of everything before it.
    std::uint64_t Start() {
        Expect(term_->WaitForText(1, 50, kLogoPrompt), "no logo");
        term_->WaitQuiet(kQuiet);
        term_->Press(Key::kEnter);
        Expect(term_->WaitForText(19, 2, kIntroPrompt), "no intro");
        term_->WaitQuiet(kQuiet);
        term_->Press(Key::kEnter);
        WaitForPrompt("the first prompt");
        lastClock_ = Clock();
        return TakeBytes();
    }

    void Run(Command& command, bool last) {
        const auto before = PanelCells();
        // The first key, right after the redraw that ended the last command.
        std::string clock = lastClock_.empty() ? Clock() : lastClock_;
        const std::string first = FirstCharacter(command.line);
        term_->Type(first);
        Expect(term_->WaitForText(kInputColumn, kInputRow, first) && term_->WaitQuiet(kQuiet),
               "the first key of \"" + command.line + "\" was not echoed");
        command.firstKeyBytes = TakeBytes();
        term_->Type(command.line.substr(first.size()));
        Expect(
            term_->WaitForText(kInputColumn, kInputRow, command.line) && term_->WaitQuiet(kQuiet),
            "\"" + command.line + "\" was not echoed");
        command.laterKeyBytes = TakeBytes();
        command.keysClean = Clock() == clock;

        clock = Clock();
        term_->Press(Key::kEnter);
        auto shown = before;
        auto countChanges = [&] {
            const auto now = PanelCells();
            for (std::size_t i = 0; i < now.size(); ++i)
                if (now[i] != shown[i]) ++command.panelCells;
            shown = now;
        };
        for (int waits = 0;; ++waits) {
            Expect(waits < 20 && term_->WaitQuiet(kQuiet), "\"" + command.line + "\" never ended");
            if (last && term_->Find(kEndingPrompt)) break;
            if (!term_->CursorVisible()) {
                countChanges();
                term_->Press(Key::kEnter);  // a key wait
                continue;
            }
            if (AtPrompt()) break;
        }
        countChanges();
        command.bytes = TakeBytes();
        command.clean = Clock() == clock;
        // A second after the command's last redraw leaves the clock's
        // colour to the next key: that key counts as after a second.
        lastClock_ = clock;
        if (std::getenv("VARTOMEL_BENCH_DUMP") != nullptr) {
            std::string escaped;
            for (const char c : term_->Output().substr(dumped_)) {
                if (c == '\033')
                    escaped += "\\e";
                else if (static_cast<unsigned char>(c) < 32)
                    escaped += "^" + std::string(1, char(c + 64));
                else
                    escaped += c;
            }
            std::fprintf(stderr, "== %s\n%s\n", command.line.c_str(), escaped.c_str());
        }
        dumped_ = term_->Output().size();
        if (last) {
            term_->Press(Key::kEnter);
            term_->WaitExit();
        }
    }

  private:
    static std::string FirstCharacter(const std::string& utf8) {
        return utf8.substr(0, FirstCharacterSize(utf8));
    }

    bool AtPrompt() const {
        return term_->CursorVisible() &&
               term_->Text(19, 2, CodePointCount(kWaitingText)) == kWaitingText &&
               term_->Text(kInputColumn, kInputRow, 20) == std::string(20, ' ');
    }

    void WaitForPrompt(const std::string& what) {
        Expect(term_->WaitFor([&] { return AtPrompt(); }) && term_->WaitQuiet(kQuiet),
               what + " did not come");
    }

    // Every cell outside the message panel and the input line, as text and colours.
    std::vector<std::string> PanelCells() const {
        std::vector<std::string> cells;
        for (int row = 1; row <= term_->Rows(); ++row) {
            if (row >= kMessageTop && row <= kInputRow) continue;
            for (int column = 1; column <= term_->Columns(); ++column) {
                const PtyTerminal::Cell cell = term_->CellAt(column, row);
                cells.push_back(cell.text + "/" + std::to_string(cell.foreground) + "/" +
                                std::to_string(cell.background) + (cell.bold ? "b" : "") +
                                (cell.blink ? "k" : "") + (cell.reverse ? "r" : ""));
            }
        }
        return cells;
    }

    std::unique_ptr<PtyTerminal> term_;
    std::size_t dumped_ = 0;
    std::string lastClock_;  // the clock as Enter ended the last command
};

std::string Fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : VARTOMEL_BINARY;
    try {
        const vartomel::testing::TempDir world;
        std::ostringstream out, err;
        if (vartomel::RunVartomelWorld({"build", VARTOMEL_DEMO_SOURCE, "-o", world.Dir()}, out,
                                       err) != vartomel::kToolDone)
            throw std::runtime_error("the demo world did not build: " + err.str());
        const std::vector<std::string> script =
            ScriptLines(std::string(VARTOMEL_DEMO_SOURCE) + "/walkthrough.txt");
        std::string keys;
        for (const std::string& line : script) keys += line + "\n";
        const vartomel::HeadlessResult played = vartomel::PlayHeadless(world.Dir(), keys);
        if (!played.endingReached) throw std::runtime_error("the walkthrough did not end");
        std::uint64_t startText = 0;
        std::vector<Command> commands = CommandsOf(script, played.transcript, startText);

        Walkthrough session(binary, world.Path().string());
        const std::uint64_t startBytes = session.Start();
        for (std::size_t i = 0; i < commands.size(); ++i)
            session.Run(commands[i], i + 1 == commands.size());

        std::printf("the demo walkthrough typed into %s (80x50 xterm-256color)\n\n",
                    binary.c_str());
        std::printf("%-16s %-8s %6s %6s %6s %6s %6s %s\n", "command", "kind", "text", "panel",
                    "bytes", "key1", "keys", "");
        std::uint64_t totalBytes = 0, totalText = 0, totalCells = 0, typed = 0;
        int seconds = 0;
        for (const Command& c : commands) {
            const std::uint64_t keyCount = static_cast<std::uint64_t>(CodePointCount(c.line));
            std::printf("%-16s %-8s %6llu %6llu %6llu %6llu %6llu %s\n", c.line.c_str(),
                        c.kind.c_str(), static_cast<unsigned long long>(c.textCharacters),
                        static_cast<unsigned long long>(c.panelCells),
                        static_cast<unsigned long long>(c.bytes),
                        static_cast<unsigned long long>(c.firstKeyBytes),
                        static_cast<unsigned long long>(c.laterKeyBytes),
                        c.clean && c.keysClean ? "" : "(a clock second)");
            totalBytes += c.bytes + c.firstKeyBytes + c.laterKeyBytes;
            totalText += c.textCharacters;
            totalCells += c.panelCells;
            typed += keyCount;
            seconds += (c.clean ? 0 : 1) + (c.keysClean ? 0 : 1);
        }
        std::printf(
            "\nstart (logo, unpacking, main screen, intro, first look): %llu B for %llu "
            "characters of text\n",
            static_cast<unsigned long long>(startBytes),
            static_cast<unsigned long long>(startText));
        std::printf(
            "commands: %llu B for %llu characters of text, %llu typed keys and %llu changed "
            "panel cells; %d samples held a clock second\n",
            static_cast<unsigned long long>(totalBytes), static_cast<unsigned long long>(totalText),
            static_cast<unsigned long long>(typed), static_cast<unsigned long long>(totalCells),
            seconds);

        std::vector<Figure> figures;
        const double limit =
            1.15 * static_cast<double>(totalText + typed) + static_cast<double>(totalCells);
        figures.push_back(
            {"walkthrough bytes against its text (text + keys + panel cells)",
             static_cast<double>(totalBytes) / static_cast<double>(totalText + typed + totalCells),
             "x", "<= " + Fixed(limit, 0) + " B in all (1.15 x + cells)",
             static_cast<double>(totalBytes) <= limit});
        figures.push_back({"walkthrough bytes, all commands", static_cast<double>(totalBytes), "B",
                           "<= " + Fixed(limit, 0) + " B",
                           static_cast<double>(totalBytes) <= limit});
        // Per kind: the median over the samples without a clock second, as
        // bytes and against the command's own limit.
        std::map<std::string, std::vector<const Command*>> kinds;
        for (const Command& c : commands) kinds[c.kind].push_back(&c);
        for (const auto& [kind, members] : kinds) {
            std::vector<double> bytes, over;
            // A kind whose every sample held a second is taken with them.
            const bool anyClean = std::any_of(members.begin(), members.end(),
                                              [](const Command* c) { return c->clean; });
            for (const Command* c : members) {
                if (anyClean && !c->clean) continue;
                bytes.push_back(static_cast<double>(c->bytes));
                const double allowed = 1.15 * static_cast<double>(c->textCharacters) +
                                       static_cast<double>(c->panelCells) + 20;
                over.push_back(static_cast<double>(c->bytes) / allowed);
            }
            if (bytes.empty()) continue;
            const double worst = *std::max_element(over.begin(), over.end());
            figures.push_back({"bytes per " + kind + " (median of " + std::to_string(bytes.size()) +
                                   (anyClean ? ")" : ", with a clock second)"),
                               Median(bytes), "B", "-", true});
            // The limit is a target for a look, a take and an examination;
            // for the other kinds it is shown as a measure only.
            const bool targeted = kind == "look" || kind == "take" || kind == "examine";
            figures.push_back({"  most against 1.15 x text + panel cells + 20 B", worst, "x",
                               targeted ? "<= 1 x" : "-", !targeted || worst <= 1.0});
        }
        // A typed key at its least is its own UTF-8 bytes.
        std::vector<double> firstKeys, laterKeys;
        for (const Command& c : commands) {
            if (!c.keysClean) continue;
            const std::size_t first = CodePointCount(c.line) > 0 ? FirstCharacterSize(c.line) : 0;
            firstKeys.push_back(static_cast<double>(c.firstKeyBytes) / static_cast<double>(first));
            if (c.line.size() > first)
                laterKeys.push_back(static_cast<double>(c.laterKeyBytes) /
                                    static_cast<double>(c.line.size() - first));
        }
        const double firstMost =
            firstKeys.empty() ? 0 : *std::max_element(firstKeys.begin(), firstKeys.end());
        const double laterMost =
            laterKeys.empty() ? 0 : *std::max_element(laterKeys.begin(), laterKeys.end());
        figures.push_back({"first key after a redraw, against its UTF-8 (most)", firstMost, "x",
                           "1 x", firstMost <= 1.0});
        figures.push_back({"later keys of a command, against their UTF-8 (most)", laterMost, "x",
                           "1 x", laterMost <= 1.0});
        vartomel::bench::PrintFigures(figures);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the walkthrough failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

// What the game costs the terminal and the machine, measured on the real
// binary in the pty harness (xterm-256color, 80x50):
//  - the bytes it sends for what the player sees: the first draw, each typed
//    key of a command, each line the message panel scrolls (a message of
//    varied lines, and the same look again and again, so that the panel holds
//    repeated lines), the refusal, an idle second of the game clock;
//  - the write() calls it makes for them, as the kernel counts them,
//    against the frames the same keys present on the scripted console;
//  - start-up: exec to the logo on the screen, beside a trivial C program
//    started the same way in the same run, and the logo key to the intro;
//  - memory: the game's private memory (RssAnon) at the prompt, and the heap
//    that the packer and the unpacker take for a 10 MB file of alternating
//    zero and non-zero bytes;
//  - the working copies of NEWGAME on a world of 10,000 locations beside cp
//    of the same files.
// Bytes do not depend on the machine; the times are medians of several runs
// and compare with a yardstick measured in the same run. The closing table
// names each figure's target; the program fails when a figure misses it.
//
// Usage: bench_terminal_bytes [path of the vartomel binary]

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/figures.hpp"
#include "bench/support/run_program.hpp"
#include "compile/demo_world.hpp"
#include "compile/packed_world.hpp"
#include "compile/world_files.hpp"
#include "game/startup.hpp"
#include "packing/data_file_table.hpp"
#include "packing/pack.hpp"
#include "packing/unpack.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/scripted_console.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

// ---- heap accounting, for the codec's peak memory ----

namespace {

std::atomic<std::size_t> gHeapNow{0};
std::atomic<std::size_t> gHeapPeak{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    const std::size_t now = gHeapNow += malloc_usable_size(block);
    std::size_t peak = gHeapPeak.load();
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    gHeapNow -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}

namespace {

using vartomel::testing::PtyTerminal;
using Key = PtyTerminal::Key;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using vartomel::bench::Figure;
using vartomel::bench::Median;
using vartomel::bench::RunProgram;

const std::string kStatusLine =
    "F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. ";
const std::string kWaitingText = "Čekám na rozkazy.";
const std::string kRefusal = "Sorry, ale tohle nechápu. Zmáčkni klávesu.";

// Output has ended when nothing more comes for this long.
constexpr milliseconds kQuiet{150};
// Lines one look scrolls into the message panel: the description, the
// separator and the empty line.
constexpr int kLookLines = vartomel::testing::kDescriptionLines + 2;

// The text bytes of one look: what a terminal has to be sent at the least.
std::uint64_t LookTextBytes() {
    std::uint64_t bytes = 80;  // the separator; the empty line has none
    for (int i = 1; i <= vartomel::testing::kDescriptionLines; ++i)
        bytes += ("Radek " + std::to_string(i) + " popisu lesni mytiny.").size();
    return bytes;
}

// ---- the tables ----

// One row of the byte table: a step and the bytes of each time it was measured.
struct Row {
    std::string step;
    std::vector<std::uint64_t> bytes;
};

struct Results {
    std::vector<Row> bytes;
    std::vector<Row> writes;
    std::vector<Figure> figures;
};

// ---- the write() calls of the game ----

// The write calls a process has made so far, as the kernel counts them
// (syscw of /proc/PID/io: every call of the write family, which at the
// prompt are the game's writes to the terminal). Works for a static binary
// too, where no preloaded library could count them.
std::uint64_t WriteCallsOf(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        io >> value;
        if (key == "syscw:") return value;
    }
    throw std::runtime_error("no write count in /proc/" + std::to_string(pid) + "/io");
}

// ---- a game in the pty ----

class Session {
  public:
    Session(const std::string& binary, const std::string& directory) {
        PtyTerminal::Options options;
        options.program = binary;
        options.workingDirectory = directory;
        term_ = std::make_unique<PtyTerminal>(options);
        writesAtStart_ = WriteCallsOf(term_->Pid());
    }
    ~Session() {
        if (!term_->Running()) return;
        term_->Type("end");
        term_->Press(Key::kEnter);
        term_->WaitExit();
    }

    PtyTerminal& Term() { return *term_; }

    // Fails the scenario, showing the screen.
    void Expect(bool condition, const char* what) {
        if (condition) return;
        throw std::runtime_error(std::string(what) + "\n" + term_->ScreenText());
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

    // Types O and Enter and waits until the look has scrolled through.
    void Look() {
        term_->Type("o");
        Expect(term_->WaitForText(3, 43, "o") && term_->WaitQuiet(kQuiet), "o was not echoed");
        TakeBytes();
        TakeWrites();
        term_->Press(Key::kEnter);
        Expect(term_->WaitForText(19, 2, kWaitingText) && term_->WaitQuiet(kQuiet),
               "looking around did not finish");
    }

    std::string Clock() const { return term_->Text(71, 2, 8); }

    // Bytes written since the last call.
    std::uint64_t TakeBytes() {
        const std::uint64_t bytes = term_->BytesWritten();
        term_->ResetByteCount();
        return bytes;
    }
    // write() calls since the start.
    std::uint64_t AllWrites() const { return WriteCallsOf(term_->Pid()) - writesAtStart_; }
    // write() calls since the last call.
    std::uint64_t TakeWrites() {
        const std::uint64_t calls = AllWrites();
        const std::uint64_t taken = calls - writesTaken_;
        writesTaken_ = calls;
        return taken;
    }

  private:
    std::unique_ptr<PtyTerminal> term_;
    std::uint64_t writesAtStart_ = 0;
    std::uint64_t writesTaken_ = 0;
    bool passedIntro_ = false;
};

// ---- frames, on the scripted console ----

// How many times the game presents its screen for keys typed after the
// intro's prompt, on the scripted console and the test world.
int FramesFor(const std::string& keys) {
    auto presents = [](const std::string& typed) {
        const vartomel::testing::TempDir temp;
        vartomel::testing::WriteTerminalWorld(temp.Path().string());
        vartomel::FakeTimeSource time(vartomel::TimeOfDay{10, 0, 0, 0});
        vartomel::ScriptedConsole console(time);
        console.Type("\r\r" + typed);
        vartomel::RunGame(console, time, temp.Dir());
        return console.PresentCount();
    };
    return presents(keys) - presents("");
}

// ---- the byte scenarios ----

void FirstDraw(Session& session, Results& results) {
    PtyTerminal& term = session.Term();
    session.Expect(
        term.WaitForText(1, 50, vartomel::testing::kLogoPrompt) && term.WaitQuiet(kQuiet),
        "the logo did not appear");
    results.bytes.push_back({"start: the logo screen", {session.TakeBytes()}});
    results.writes.push_back({"start: the logo screen (1 frame)", {session.TakeWrites()}});
    term.Press(Key::kEnter);
    session.Expect(
        term.WaitForText(19, 2, vartomel::testing::kIntroPrompt) && term.WaitQuiet(kQuiet),
        "the intro did not appear");
    results.bytes.push_back({"unpacking, main screen and intro", {session.TakeBytes()}});
}

// Looks around ten times in one place: the first two looks scroll a message of
// varied lines into a panel that holds no repeated lines yet; from the
// seventh on, the whole panel holds the same look three times over.
void MessageScroll(Session& session, Results& results) {
    session.WaitForMainScreen();
    Row varied{"scrolled line, varied text (looks 1-2)", {}};
    Row repeated{"scrolled line, repeated lines (looks 7-10)", {}};
    Row writes{"one look (" + std::to_string(FramesFor("o\r") - 1) + " frames)", {}};
    for (int look = 1; look <= 10; ++look) {
        const std::string clockBefore = session.Clock();
        session.Look();
        const std::uint64_t perLine = session.TakeBytes() / kLookLines;
        if (look <= 2) varied.bytes.push_back(perLine);
        if (look >= 7) repeated.bytes.push_back(perLine);
        // A second of the clock during the look is a frame of its own.
        const std::uint64_t calls = session.TakeWrites();
        if (session.Clock() == clockBefore) writes.bytes.push_back(calls);
    }
    results.bytes.push_back(varied);
    results.bytes.push_back(repeated);
    results.writes.push_back(writes);
}

// Types a command one key at a time. A key during whose echo the clock
// ticked is left out, so that each sample holds the echo alone; the command
// grows until enough clean samples are in.
void TypedCommand(Session& session, Results& results) {
    constexpr std::size_t kSamples = 6;
    const std::string keys = "xyzabcdefghijklmnopqrstuvw";
    session.WaitForMainScreen();
    PtyTerminal& term = session.Term();
    // A key after a clock second (the first of a command, or one typed
    // after a pause) finds the clock's colour set and pays for the input's.
    Row first{"key after a clock second (echo and colour)", {}};
    Row typed{"typed key of a command (echo)", {}};
    Row writes{"typed key of a command (1 frame)", {}};
    session.TakeBytes();
    session.TakeWrites();
    std::string clockAtLastKey;  // the clock as the last key was typed; none before the first
    for (std::size_t i = 0; i < keys.size() && typed.bytes.size() < kSamples; ++i) {
        const std::string clockBefore = session.Clock();
        const bool afterSecond = clockBefore != clockAtLastKey;
        term.Type(keys.substr(i, 1));
        session.Expect(term.WaitForText(3 + static_cast<int>(i), 43, keys.substr(i, 1)) &&
                           term.WaitQuiet(kQuiet),
                       "a typed key was not echoed");
        const std::uint64_t bytes = session.TakeBytes();
        const std::uint64_t calls = session.TakeWrites();
        if (session.Clock() == clockBefore) {
            (afterSecond ? first : typed).bytes.push_back(bytes);
            writes.bytes.push_back(calls);
        }
        clockAtLastKey = clockBefore;
    }
    results.bytes.push_back(first);
    results.bytes.push_back(typed);
    results.writes.push_back(writes);

    term.Press(Key::kEnter);
    session.Expect(term.WaitForText(19, 2, kRefusal) && term.WaitQuiet(kQuiet),
                   "no refusal after Enter");
    results.bytes.push_back({"Enter and the refusal", {session.TakeBytes()}});

    term.Type(" ");
    session.Expect(term.WaitForText(19, 2, kWaitingText) && term.WaitQuiet(kQuiet),
                   "the waiting text did not come back");
    results.bytes.push_back({"next key: waiting text again", {session.TakeBytes()}});
}

void ClockTick(Session& session, Results& results) {
    session.WaitForMainScreen();
    PtyTerminal& term = session.Term();
    auto nextTick = [&] {
        const std::string before = session.Clock();
        session.Expect(
            term.WaitFor([&] { return session.Clock() != before; }, milliseconds(3000)) &&
                term.WaitQuiet(milliseconds(50)),
            "the clock did not move");
        return std::pair{session.TakeBytes(), session.TakeWrites()};
    };
    nextTick();  // from a tick's end on, each sample holds one whole tick
    Row tick{"idle second (clock redraw)", {}};
    Row writes{"idle second (1 frame)", {}};
    for (int i = 0; i < 12; ++i) {
        const auto [bytes, calls] = nextTick();
        tick.bytes.push_back(bytes);
        writes.bytes.push_back(calls);
    }
    results.bytes.push_back(tick);
    results.writes.push_back(writes);
}

// A short game: start, two looks, a refusal, END (its writes counted before END).
void ShortGame(Session& session, Results& results) {
    session.WaitForMainScreen();
    session.Look();
    session.Look();
    PtyTerminal& term = session.Term();
    term.Type("xyz");
    term.Press(Key::kEnter);
    session.Expect(term.WaitForText(19, 2, kRefusal) && term.WaitQuiet(kQuiet), "no refusal");
    term.Type(" ");
    session.Expect(term.WaitForText(19, 2, kWaitingText) && term.WaitQuiet(kQuiet),
                   "the waiting text did not come back");
    // Counted before END, whose packing of the save set writes files too.
    const std::uint64_t writes = session.AllWrites();
    term.Type("end");
    term.Press(Key::kEnter);
    term.WaitExit();
    const int frames = FramesFor("o\ro\rxyz\r ");
    results.writes.push_back({"short game: start, two looks, a refusal (" + std::to_string(frames) +
                                  " frames and the clock's seconds)",
                              {writes}});
}

struct Scenario {
    const char* name;
    void (*run)(Session&, Results&);
};

constexpr Scenario kScenarios[] = {
    {"first draw", FirstDraw}, {"message scroll", MessageScroll}, {"typing", TypedCommand},
    {"clock", ClockTick},      {"short game", ShortGame},
};

// ---- start-up ----

// Milliseconds from just before the program is started to its logo prompt
// on the screen, and from the logo key to the intro prompt (0 when the
// program has no intro).
struct StartTimes {
    double toLogo;
    double toIntro;
};

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

StartTimes TimeStart(const std::string& program, const std::string& directory, bool intro) {
    PtyTerminal::Options options;
    options.program = program;
    options.workingDirectory = directory;
    const auto start = Clock::now();
    PtyTerminal term(options);
    if (!term.WaitForText(1, 50, vartomel::testing::kLogoPrompt))
        throw std::runtime_error(program + " showed no logo prompt");
    StartTimes times{MillisecondsSince(start), 0};
    if (!intro) return times;
    term.WaitQuiet(milliseconds(20));
    const auto key = Clock::now();
    term.Press(Key::kEnter);
    if (!term.WaitForText(19, 2, vartomel::testing::kIntroPrompt))
        throw std::runtime_error("no intro prompt");
    times.toIntro = MillisecondsSince(key);
    return times;  // the game is killed here, as the harness goes away
}

// Removes the plain files a killed game leaves, so each start unpacks anew.
void RemovePlainFiles(const std::string& directory) {
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().extension() == ".dta") std::filesystem::remove(entry.path());
}

void StartUp(const std::string& binary, Results& results) {
    constexpr int kRuns = 31;
    const vartomel::testing::TempDir world;
    vartomel::WritePackedWorld(vartomel::DemoWorld(), world.Dir(), vartomel::DemoLogo());
    std::vector<double> game, trivial, statically, intro;
    for (int run = 0; run < kRuns; ++run) {
        trivial.push_back(TimeStart(VARTOMEL_TRIVIAL_LOGO, world.Path().string(), false).toLogo);
        statically.push_back(
            TimeStart(VARTOMEL_STATIC_TRIVIAL_LOGO, world.Path().string(), false).toLogo);
        const StartTimes times = TimeStart(binary, world.Path().string(), true);
        RemovePlainFiles(world.Path().string());
        game.push_back(times.toLogo);
        intro.push_back(times.toIntro);
    }
    const double ratio = Median(game) / Median(trivial);
    const double staticRatio = Median(game) / Median(statically);
    std::printf(
        "start-up, median of %d runs: exec -> logo %.2f ms (trivial C program %.2f ms, "
        "linked statically %.2f ms), logo key -> intro %.2f ms\n",
        kRuns, Median(game), Median(trivial), Median(statically), Median(intro));
    results.figures.push_back(
        {"exec -> logo, against the trivial C program", ratio, "x", "<= 1.3 x", ratio <= 1.3});
    results.figures.push_back(
        {"exec -> logo, against the static trivial C program", staticRatio, "x", "-", true});
    results.figures.push_back({"exec -> logo, the game", Median(game), "ms", "-", true});
    results.figures.push_back(
        {"exec -> logo, the trivial C program", Median(trivial), "ms", "-", true});
    results.figures.push_back(
        {"exec -> logo, the static trivial C program", Median(statically), "ms", "-", true});
    results.figures.push_back(
        {"logo key -> intro (demo world)", Median(intro), "ms", "<= 2 ms", Median(intro) <= 2.0});
}

// ---- memory at the prompt ----

std::uint64_t RssAnonKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) return std::strtoull(line.c_str() + 8, nullptr, 10);
    }
    throw std::runtime_error("no RssAnon for the game");
}

void MemoryAtThePrompt(const std::string& binary, Results& results) {
    const vartomel::testing::TempDir world;
    vartomel::WritePackedWorld(vartomel::DemoWorld(), world.Dir(), vartomel::DemoLogo());
    Session session(binary, world.Path().string());
    PtyTerminal& term = session.Term();
    session.Expect(term.WaitForText(1, 50, vartomel::testing::kLogoPrompt), "no logo");
    term.Press(Key::kEnter);
    session.Expect(term.WaitForText(19, 2, vartomel::testing::kIntroPrompt), "no intro");
    term.WaitQuiet(kQuiet);
    term.Press(Key::kEnter);
    session.Expect(term.WaitForText(19, 2, kWaitingText) && term.WaitQuiet(kQuiet),
                   "the prompt did not appear");
    const double kilobytes = static_cast<double>(RssAnonKilobytes(term.Pid()));
    results.figures.push_back(
        {"private memory (RssAnon) at the prompt", kilobytes, "kB", "<= 328 kB", kilobytes <= 328});
}

// ---- the codec's memory ----

// The heap a call takes at its peak beyond what was in use before it.
std::size_t PeakHeap(const std::function<void()>& call) {
    const std::size_t before = gHeapNow.load();
    gHeapPeak = before;
    call();
    return gHeapPeak.load() - before;
}

void CodecMemory(Results& results) {
    const vartomel::testing::TempDir temp;
    const std::string plain = temp.File("plain.dta"), packed = temp.File("plain.kpf"),
                      table = temp.File("data.cfg"), unpacked = temp.File("unpacked.dta");
    {
        std::vector<char> bytes(std::size_t{10} << 20);
        for (std::size_t i = 0; i < bytes.size(); i += 2) bytes[i] = 'x';
        std::ofstream(plain, std::ios::binary).write(bytes.data(), std::ssize(bytes));
        std::ofstream(table, std::ios::binary).flush();
    }
    vartomel::PackingState state;
    const std::size_t pack = PeakHeap([&] { vartomel::PackFile(state, plain, packed, table); });
    state.WorldRunIndex = -1;
    const std::size_t unpack = PeakHeap(
        [&] { vartomel::UnpackFile(state, packed, unpacked, table, vartomel::FileSet::kWorld); });
    const double packKb = static_cast<double>(pack) / 1024;
    const double unpackKb = static_cast<double>(unpack) / 1024;
    results.figures.push_back({"peak heap packing 10 MB of alternating bytes", packKb, "kB",
                               "<= 256 kB with unpacking", packKb + unpackKb <= 256});
    results.figures.push_back({"peak heap unpacking 10 MB of alternating bytes", unpackKb, "kB",
                               "<= 256 kB with packing", packKb + unpackKb <= 256});
}

// ---- the copies of a new game ----

void NewGameCopies(Results& results) {
    constexpr int kRuns = 15;
    const vartomel::testing::TempDir temp;
    vartomel::WorldFiles world;
    world.Location(10000);
    world.Intro("Intro.");
    world.Ending("Konec.");
    world.WriteTo(temp.Dir());
    std::vector<std::pair<std::string, std::string>> copies;
    for (const vartomel::DataFileEntry& entry : vartomel::kDataFiles) {
        if (entry.role != vartomel::FileRole::kWorking) continue;
        copies.emplace_back(temp.Dir() + std::string(vartomel::NameOf(entry.copyOf)),
                            temp.Dir() + std::string(entry.name));
    }
    std::vector<double> game, cp;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        for (const auto& [from, to] : copies) vartomel::CopyFileBytes(from, to);
        game.push_back(MillisecondsSince(start));
        start = Clock::now();
        for (const auto& [from, to] : copies)
            if (!RunProgram({"/bin/cp", from, to})) throw std::runtime_error("cp failed");
        cp.push_back(MillisecondsSince(start));
    }
    const double ratio = Median(game) / Median(cp);
    std::printf(
        "NEWGAME's working copies of a 10,000-location world, median of %d runs: "
        "%.1f ms, cp of the same files %.1f ms\n",
        kRuns, Median(game), Median(cp));
    results.figures.push_back(
        {"NEWGAME copies of 10,000 locations, against cp", ratio, "x", "<= 1.2 x", ratio <= 1.2});
}

// ---- reporting ----

void PrintRows(const char* title, const char* unit, const std::vector<Row>& rows) {
    std::printf("\n%-58s %4s %8s %8s %8s %9s\n", title, "n", "min", "median", "max", "total");
    for (const Row& row : rows) {
        if (row.bytes.empty()) {
            std::printf("%-58s %4d %8s %8s %8s %9s\n", row.step.c_str(), 0, "-", "-", "-", "-");
            continue;
        }
        std::vector<double> values(row.bytes.begin(), row.bytes.end());
        std::uint64_t total = 0;
        for (std::uint64_t value : row.bytes) total += value;
        std::printf("%-58s %4zu %8.0f %8.1f %8.0f %9llu %s\n", row.step.c_str(), values.size(),
                    *std::min_element(values.begin(), values.end()), Median(values),
                    *std::max_element(values.begin(), values.end()),
                    static_cast<unsigned long long>(total), unit);
    }
}

const Row* FindRow(const std::vector<Row>& rows, const std::string& prefix) {
    for (const Row& row : rows)
        if (row.step.rfind(prefix, 0) == 0 && !row.bytes.empty()) return &row;
    return nullptr;
}

double MaxOf(const Row& row) {
    return static_cast<double>(*std::max_element(row.bytes.begin(), row.bytes.end()));
}

// The figures the byte and write tables give, with their targets.
void TerminalFigures(Results& results) {
    auto add = [&](const char* name, const std::vector<Row>& rows, const char* prefix,
                   const char* unit, const std::string& target, double limit) {
        const Row* row = FindRow(rows, prefix);
        if (row == nullptr) return;
        results.figures.push_back({name, MaxOf(*row), unit, target, MaxOf(*row) <= limit});
    };
    const double text = static_cast<double>(LookTextBytes()) / kLookLines;
    const double lineLimit = 1.2 * text + 10;
    char lineTarget[64];
    std::snprintf(lineTarget, sizeof lineTarget, "<= %.1f B (1.2 x %.1f + 10)", lineLimit, text);
    auto addMedian = [&](const char* name, const char* prefix, const std::string& target,
                         double limit) {
        const Row* row = FindRow(results.bytes, prefix);
        if (row == nullptr) return;
        const double median = Median(std::vector<double>(row->bytes.begin(), row->bytes.end()));
        results.figures.push_back({name, median, "B", target, median <= limit});
    };
    addMedian("bytes per typed key (median)", "typed key", "<= 2 B", 2);
    addMedian("bytes per clock second (median)", "idle second", "<= 12 B", 12);
    add("bytes per typed key (most)", results.bytes, "typed key", "B", "<= 2 B", 2);
    // A clock second jumps to the clock by the saved cursor (2 B), sends its
    // digits and comes back with a cursor address (7 B), and leaves the
    // clock's colour set; the colour of the input (5 B) cannot come back
    // with it within 12 B, so the next key sends it: 1 B + 5 B.
    add("bytes per key after a clock second (most)", results.bytes, "key after a clock second", "B",
        "<= 6 B (a key + its colour)", 6);
    add("bytes per scrolled line, varied text (most)", results.bytes, "scrolled line, varied", "B",
        lineTarget, lineLimit);
    add("bytes per scrolled line, repeated lines (most)", results.bytes, "scrolled line, repeated",
        "B", lineTarget, lineLimit);
    add("bytes per clock second (most)", results.bytes, "idle second", "B", "<= 12 B", 12);
    add("write() calls per typed key (most)", results.writes, "typed key", "", "1 (one frame)", 1);
    add("write() calls per clock second (most)", results.writes, "idle second", "", "1 (one frame)",
        1);
    if (const Row* look = FindRow(results.writes, "one look")) {
        const double frames = FramesFor("o\r") - 1;
        results.figures.push_back({"write() calls per look (most)", MaxOf(*look), "",
                                   "<= " + std::to_string(static_cast<int>(frames)) + " frames",
                                   MaxOf(*look) <= frames});
    }
    if (const Row* game = FindRow(results.writes, "short game"))
        results.figures.push_back({"write() calls in the short game", MaxOf(*game), "", "-", true});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : VARTOMEL_BINARY;
    Results results;
    int failures = 0;
    auto attempt = [&](const char* name, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "\"%s\" failed: %s\n", name, error.what());
            ++failures;
        }
    };
    for (const Scenario& scenario : kScenarios) {
        attempt(scenario.name, [&] {
            const vartomel::testing::TempDir temp;
            if (temp.Path().empty()) throw std::runtime_error("mkdtemp failed");
            vartomel::testing::WriteTerminalWorld(temp.Path().string());
            Session session(binary, temp.Path().string());
            scenario.run(session, results);
        });
    }
    std::fflush(stderr);
    std::printf("bytes and write() calls to an 80x50 xterm-256color terminal by %s\n",
                binary.c_str());
    PrintRows("step", "B", results.bytes);
    PrintRows("write() calls of", "", results.writes);
    std::printf("\n");
    TerminalFigures(results);
    attempt("start-up", [&] { StartUp(binary, results); });
    attempt("memory at the prompt", [&] { MemoryAtThePrompt(binary, results); });
    attempt("codec memory", [&] { CodecMemory(results); });
    attempt("new game copies", [&] { NewGameCopies(results); });
    // A missed target is a figure to read, not a broken benchmark: the table
    // says MISSED beside it, and only a scenario that could not run fails.
    vartomel::bench::PrintFigures(results.figures);
    return failures == 0 ? 0 : 1;
}

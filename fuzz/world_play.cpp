#include "fuzz/world_play.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "packing/data_file_table.hpp"
#include "packing/pack.hpp"
#include "platform/cp852.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "player/headless_player.hpp"
#include "player/key_script.hpp"
#include "world/creature_record.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"

namespace vartomel::fuzz {

namespace {

// A run answers this many waits for a key at most: a script of a few
// hundred lines needs a few thousand.
constexpr std::size_t kMostWaits = 20000;
// Lines of a script, fixed or from the input.
constexpr std::size_t kMostScriptLines = 400;
// Places the fixed script visits.
constexpr std::size_t kMostPlaces = 8;
// Items, verbs and creatures it tries at one place.
constexpr std::size_t kMostItemsAtAPlace = 8;
// This bound and the next limit loops that index a record's array directly, so neither may grow
// past the length of its array.
constexpr std::size_t kMostCarriedTried = 3;
constexpr std::size_t kMostCreatures = 3;

}  // namespace

void Finding(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "finding: %s\n%s\n", what.c_str(), detail.c_str());
    // An abort runs no destructors, so the scratch folder of the failing run stays on disk.
    std::abort();
}

// ---- the input ----

std::string_view SplitFiles(const std::uint8_t* data, std::size_t size,
                            std::span<std::string_view> parts) {
    const char* bytes = reinterpret_cast<const char*>(data);
    // The files start behind the lengths: 13 parts take 52 bytes. An input shorter than that puts
    // at on its end, and every part comes out empty.
    std::size_t at = std::min<std::size_t>(size, 4 * parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::uint32_t length = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            const std::size_t i = 4 * k + b;
            if (i < size) length |= std::uint32_t{data[i]} << (8 * b);
        }
        // at never passes size, so the subtraction cannot wrap. With 60 bytes, 13 parts and
        // lengths 5 and 10, the first part gets bytes 52 to 56, the second the 3 that are left,
        // and the others none.
        const std::size_t n = std::min<std::size_t>(length, size - at);
        parts[k] = std::string_view(bytes + at, n);
        at += n;
    }
    return std::string_view(bytes + at, size - at);
}

WorldInput SplitWorldInput(const std::uint8_t* data, std::size_t size) {
    WorldInput split;
    // Nothing is copied: the views are good only as long as data is.
    split.rest = SplitFiles(data, size, split.files);
    return split;
}

namespace {

// ---- the folder the game and the tools run in ----

// One folder for the whole fuzz run, in memory where there is /dev/shm,
// emptied before every input and removed at exit.
std::string FuzzFolderBase() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::string("/dev/shm")
               : std::filesystem::temp_directory_path().string();
}

}  // namespace

const std::string& EmptyScratchFolder() {
    static const ScratchFolder folder(FuzzFolderBase(), "fuzz", "the game");
    folder.Empty();
    return folder.Dir();
}

const std::string& KeptScratchFolder() {
    static const ScratchFolder folder(FuzzFolderBase(), "fuzz-kept", "the fixed world");
    return folder.Dir();
}

void WriteScratchFile(const std::string& path, std::string_view bytes) {
    // Binary mode keeps damaged bytes and line ends exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Finding("cannot write", path);
}

// ---- the files as the game finds them at start ----

void WritePackedSet(const std::string& dir, std::span<const DataFile> members,
                    std::span<const std::string_view> files, DataFile table) {
    // packed holds one member at a time, while records gathers the entries of all members and
    // becomes the table at the end. files needs at least as many entries as members, in the same
    // order, since one index serves both.
    std::vector<std::uint8_t> records, packed;
    for (std::size_t k = 0; k < members.size(); ++k) {
        ZeroRunEncoder encoder(std::string(NameOf(members[k])));
        // Without this, a member's packed file would begin with the bytes of those before it.
        packed.clear();
        encoder.Feed(
            std::span(reinterpret_cast<const std::uint8_t*>(files[k].data()), files[k].size()),
            packed, records);
        encoder.Finish(records);
        WriteScratchFile(
            dir + PackedName(members[k]),
            std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
    }
    WriteScratchFile(
        PathIn(dir, table),
        std::string_view(reinterpret_cast<const char*>(records.data()), records.size()));
}

namespace {

// The input carries neither a logo nor a help file, so every world gets these two.
constexpr std::string_view kLogo = "FUZZ\r\n\r\nvartomel\r\n";
constexpr std::string_view kHelp = "S, J, V, Z\r\nSEB, PRO, POU, POL\r\n";

}  // namespace

// The game unpacks the plain files itself.
void WriteWorld(const std::string& dir, const std::string_view (&files)[13]) {
    WritePackedSet(dir, kWorldSet, files, DataFile::kWorldRunTable);
    WriteScratchFile(PathIn(dir, DataFile::kLogo), kLogo);
    WriteScratchFile(PathIn(dir, DataFile::kHelp), kHelp);
}

namespace {

// ---- the fixed script ----

template <typename Record>
std::vector<Record> Records(std::string_view file) {
    // The division drops a broken record at the end: two and a half records give two, and less
    // than one gives an empty vector. The bytes are copied because a view into the input need not
    // be aligned for Record.
    std::vector<Record> records(file.size() / sizeof(Record));
    if (!records.empty()) std::memcpy(records.data(), file.data(), records.size() * sizeof(Record));
    return records;
}

// A name as the player types it: the UTF-8 of its first word, without the
// control bytes a damaged name may hold.
std::string Typed(std::string_view cp852) {
    std::string clean;
    // The cast matters where char is signed: letters above 127 would be negative there and be
    // dropped as control bytes.
    for (const char c : cp852)
        if (static_cast<unsigned char>(c) >= 32) clean += c;
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    clean = clean.substr(first);
    // With no further blank, find gives npos and the whole rest is taken. A name of a control
    // byte, a blank and "old key" ends as "old".
    return Cp852ToUtf8(clean.substr(0, clean.find(' ')));
}

// Collects the script and silently drops empty lines and those past kMostScriptLines, the same
// limit at which ReadScript cuts, so a built script is not shortened there.
class ScriptWriter {
  public:
    void Line(const std::string& line) {
        if (lines_ < kMostScriptLines && !line.empty()) {
            text_ += line + '\n';
            ++lines_;
        }
    }
    // A command on an object, when the object has a name to type.
    void Command(const char* verb, const std::string& object) {
        if (!object.empty()) Line(std::string(verb) + " " + object);
    }
    // Leaves lines_ as it is, so one writer serves for one script.
    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
    std::size_t lines_ = 0;
};

// Indexed by exit number less one: exit 3 is "v".
constexpr const char* kDirections[] = {"s", "j", "v", "z"};

// Plans a script from the records alone, without playing. The records are copied at construction
// and not changed after it, so pointers from Location stay good for the object's life.
class EveryCommand {
  public:
    explicit EveryCommand(const std::string_view (&files)[13])
        : locations_(Records<LocationRecord>(files[0])),
          heroes_(Records<HeroRecord>(files[1])),
          tables_(Records<ItemTable>(files[2])),
          creatures_(Records<CreatureRecord>(files[9])) {}

    std::string Script() {
        out_.Line("o");
        for (const char* keys : {"<Down>", "<Up>", "<PgDn>", "<PgUp>", "help", "<F1>"})
            out_.Line(keys);
        // A hero file shorter than one record gives place 1. A start outside the location file
        // leaves places empty, and the script then has just its general lines.
        const int start = heroes_.empty() ? 1 : heroes_[0].location.Get();
        const std::vector<int> places = Reached(start);
        int here = start;
        for (const int place : places) {
            // The walk starts from the place visited last; for the first place, start itself, the
            // route is empty.
            WalkTo(here, place);
            here = place;
            AtPlace(place);
        }
        for (const char* line :
             {"save", "load", "<F2>", "<F3>", "<F4> <Enter>", "xyz", "seb", "pou", "pro", "pol"})
            out_.Line(line);
        out_.Line("newgame");
        // The way out, from the start where the new game begins.
        for (const int place : places) {
            for (int d = 1; d <= 4; ++d) {
                // A negative exit counts as a way out. places runs nearest first, so the first hit
                // is among the nearest: if exit 1 of the start leads to a place whose exit 3 is
                // negative, the script ends with "s" and "v".
                if (Location(place)->Exit(d) < 0 && Route(start, place)) {
                    WalkTo(start, place);
                    out_.Line(kDirections[d - 1]);
                    return out_.Take();
                }
            }
        }
        return out_.Take();
    }

  private:
    const LocationRecord* Location(int number) const {
        // Places count from 1, so 0, negative exits and numbers past the file all give null. The
        // searches below rely on this to skip exits of damaged worlds.
        if (number < 1 || static_cast<std::size_t>(number) > locations_.size()) return nullptr;
        return &locations_[static_cast<std::size_t>(number) - 1];
    }

    std::string ItemName(std::int16_t item) const {
        // Items count from 1 too. An empty name makes Command write nothing.
        if (tables_.empty() || item < 1 || item > kItemCount) return {};
        return Typed(tables_[0].names[item - 1].View());
    }

    // The places the exits reach from start, nearest first.
    std::vector<int> Reached(int start) const {
        std::vector<int> order;
        if (!Location(start)) return order;
        std::vector<bool> seen(locations_.size() + 1, false);
        std::deque<int> queue{start};
        // Marked when queued, not when visited, so a place that several exits lead to is queued
        // once. The vectors have one entry more than there are places because index 0 is unused.
        seen[static_cast<std::size_t>(start)] = true;
        while (!queue.empty() && order.size() < kMostPlaces) {
            const int place = queue.front();
            queue.pop_front();
            order.push_back(place);
            for (int d = 1; d <= 4; ++d) {
                const int next = Location(place)->Exit(d);
                if (Location(next) && !seen[static_cast<std::size_t>(next)]) {
                    seen[static_cast<std::size_t>(next)] = true;
                    queue.push_back(next);
                }
            }
        }
        return order;
    }

    // The directions of a shortest walk, if the exits lead from one to the other.
    std::optional<std::vector<int>> Route(int from, int to) const {
        if (!Location(from) || !Location(to)) return std::nullopt;
        // cameBy holds 0 for a place not reached, 1 to 4 for the exit that led to it, and -1 for
        // from. previous holds the place that exit belongs to.
        std::vector<int> cameBy(locations_.size() + 1, 0), previous(locations_.size() + 1, 0);
        std::deque<int> queue{from};
        // Without this mark, an exit leading back to from would give it a predecessor, and the
        // walk back below could not rely on from as its end.
        cameBy[static_cast<std::size_t>(from)] = -1;
        while (!queue.empty()) {
            const int place = queue.front();
            queue.pop_front();
            if (place == to) break;
            for (int d = 1; d <= 4; ++d) {
                const int next = Location(place)->Exit(d);
                if (Location(next) && cameBy[static_cast<std::size_t>(next)] == 0) {
                    cameBy[static_cast<std::size_t>(next)] = d;
                    previous[static_cast<std::size_t>(next)] = place;
                    queue.push_back(next);
                }
            }
        }
        // When from and to are the same, this entry is -1, so the result is an empty route and not
        // a missing one.
        if (cameBy[static_cast<std::size_t>(to)] == 0) return std::nullopt;
        std::vector<int> directions;
        // Goes back from the goal, hence the reverse. If exit 1 of place 1 leads to 2 and exit 3
        // of 2 leads to 5, the loop collects 3, 1 and the route from 1 to 5 is 1, 3.
        for (int place = to; place != from; place = previous[static_cast<std::size_t>(place)])
            directions.push_back(cameBy[static_cast<std::size_t>(place)]);
        std::reverse(directions.begin(), directions.end());
        return directions;
    }

    void WalkTo(int from, int to) {
        // Writes nothing when there is no route.
        if (const auto route = Route(from, to))
            for (const int d : *route) out_.Line(kDirections[d - 1]);
    }

    void AtPlace(int number) {
        // number must be a valid place; Script passes only those from Reached.
        const LocationRecord& place = *Location(number);
        std::vector<std::int16_t> items;
        for (const Int16LE& item : place.items) {
            // A zero ends the list early. Repeated items are skipped, as each one costs up to six
            // script lines.
            if (item.Get() == 0 || items.size() == kMostItemsAtAPlace) break;
            if (std::find(items.begin(), items.end(), item.Get()) == items.end())
                items.push_back(item.Get());
        }
        if (!heroes_.empty()) {
            // These come from the hero file, not from the state of play, so the same items are
            // tried at every place.
            for (std::size_t k = 0; k < kMostCarriedTried && heroes_[0].carried[k].Get() != 0; ++k)
                items.push_back(heroes_[0].carried[k].Get());
        }
        for (const std::int16_t item : items) {
            const std::string name = ItemName(item);
            // seb and pro come again at the end, so both are also tried after pol.
            for (const char* verb : {"pro", "seb", "pou", "pol", "seb", "pro"})
                out_.Command(verb, name);
        }
        // A verb is a line of its own: one that starts as a line of keys or
        // a comment cannot be written in a script.
        for (const NameString& verb : place.localVerbs) {
            const std::string typed = Typed(verb.View());
            if (!typed.empty() && typed[0] != '<' && typed[0] != '#') out_.Line(typed);
        }
        for (std::size_t k = 0; k < kMostCreatures && !place.creatureNames[k].Empty(); ++k)
            out_.Command("pro", Typed(place.creatureNames[k].View()));
        // The first creature of the file is tried at every place, whether or not the place lists
        // it.
        if (!creatures_.empty()) out_.Command("pro", Typed(creatures_[0].Name()));
        out_.Line("o");
        // Every exit that leads somewhere, and back.
        for (int d = 1; d <= 4; ++d) {
            const int next = place.Exit(d);
            if (!Location(next)) continue;
            // An exit with no way back is left out, since the commands that follow are meant for
            // this place. If exit 1 leads to a place whose exit 2 returns here, the lines are "s"
            // and "j".
            if (const auto back = Route(next, number)) {
                out_.Line(kDirections[d - 1]);
                for (const int b : *back) out_.Line(kDirections[b - 1]);
            }
        }
    }

    std::vector<LocationRecord> locations_;
    std::vector<HeroRecord> heroes_;
    std::vector<ItemTable> tables_;
    std::vector<CreatureRecord> creatures_;
    ScriptWriter out_;
};

// ---- the rules of a run ----

// A data file by its name, or a packed file of a set by its packed name.
bool NamesADataFile(const std::string& message) {
    for (const DataFileEntry& entry : kDataFiles) {
        if (message.find(entry.name) != std::string::npos) return true;
        if (entry.set != FileSet::kUnpacked &&
            message.find(PackedName(entry.file)) != std::string::npos)
            return true;
    }
    return false;
}

void RequireClearEnd(const HeadlessResult& result, AllowedErrors allowed) {
    if (result.errorNumber == 0) return;
    if (allowed == AllowedErrors::kNone) Finding("a runtime error", result.error);
    if (result.errorNumber != kDiskReadError && result.errorNumber != kRangeCheckError)
        Finding("a runtime error other than 100 or 201", result.error);
    if (!NamesADataFile(result.error) || result.error.find("record") == std::string::npos)
        Finding("a runtime error that names no file and record", result.error);
}

// Replaying one input with VARTOMEL_FUZZ_SHOW set shows what was played.
bool Show() {
    static const bool show = std::getenv("VARTOMEL_FUZZ_SHOW") != nullptr;
    return show;
}

}  // namespace

std::string EveryCommandScript(const std::string_view (&files)[13]) {
    return EveryCommand(files).Script();
}

std::optional<std::vector<ScriptLine>> ReadScript(const std::string& text, ScriptSource source) {
    // Printed before parsing, so that an unreadable script is shown as well.
    if (Show()) std::fprintf(stderr, "---- script\n%s", text.c_str());
    std::vector<ScriptLine> script;
    try {
        script = ParseKeyScript(text);
    } catch (const KeyScriptError& error) {
        // The fixed script is always readable; one from the input may not be.
        if (source == ScriptSource::kEveryCommand)
            Finding("the fixed script is unreadable", error.what());
        return std::nullopt;
    }
    // The cut comes after parsing, so a mistake beyond the limit still makes the whole script
    // unreadable.
    if (script.size() > kMostScriptLines) script.resize(kMostScriptLines);
    return script;
}

HeadlessResult PlayChecked(const std::string& dir, const std::vector<ScriptLine>& script,
                           AllowedErrors allowed) {
    HeadlessResult result = PlayHeadlessIn(dir, script, kMostWaits);
    if (Show())
        std::fprintf(stderr, "---- transcript\n%s---- error %d: %s\n", result.transcript.c_str(),
                     result.errorNumber, result.error.c_str());
    RequireClearEnd(result, allowed);
    return result;
}

void PlayFuzzedWorld(const std::uint8_t* data, std::size_t size, ScriptSource source) {
    const WorldInput input = SplitWorldInput(data, size);
    // Read before the folder is touched, so an unreadable script costs no disk work.
    const auto script = ReadScript(
        source == ScriptSource::kInput ? std::string(input.rest) : EveryCommandScript(input.files),
        source);
    if (!script) return;
    const std::string& dir = EmptyScratchFolder();
    WriteWorld(dir, input.files);
    PlayChecked(dir, *script);
}

}  // namespace vartomel::fuzz

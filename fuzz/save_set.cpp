#include "fuzz/save_set.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>

#include "compile/world_compiler.hpp"
#include "compile/world_files.hpp"
#include "fuzz/world_play.hpp"
#include "packing/byte_stream.hpp"
#include "packing/engine_texts.hpp"
#include "packing/save_set_aside.hpp"
#include "packing/unpack.hpp"
#include "packing/world_fingerprint.hpp"
#include "packing/zero_run_table.hpp"
#include "platform/cp852.hpp"
#include "platform/runtime_error.hpp"
#include "source/source_messages.hpp"
#include "source/source_reader.hpp"
#include "world/saved_records.hpp"

namespace vartomel::fuzz {

namespace {

constexpr std::size_t kSaveFiles = kSaveSet.size();

// A packed set whose table holds a record that reaches further than this
// is not played: the game would write that many zeros for it, which is
// right and only slow. The largest saved file of the fixed world, its
// locations, is 42 kB.
constexpr std::int64_t kMostPlainBytes = std::int64_t{256} << 10;

struct CompiledFixedWorld {
    std::string bytes[13];
    std::string_view files[13];
};

CompiledFixedWorld CompileFixedWorld() {
    MessageLog log;
    CompiledWorld compiled;
    try {
        compiled = CompileWorld(ReadWorldSource(VARTOMEL_FUZZ_FIXED_WORLD, log), log);
    } catch (const SourceStop&) {
    }
    if (log.HasErrors()) Finding("the fixed world does not build", log.Report());
    CompiledFixedWorld world;
    for (std::size_t k = 0; k < 13; ++k) {
        const auto bytes = WorldFileBytes(compiled.files, kWorldSet[k]);
        world.bytes[k].assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        world.files[k] = world.bytes[k];
    }
    return world;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool ReachesTooFar(std::string_view table) {
    for (std::size_t at = 0; at + kZeroRunRecordSize <= table.size(); at += kZeroRunRecordSize) {
        const ZeroRunRecord record =
            LoadZeroRun(Bytes(table).subspan(at).first<kZeroRunRecordSize>());
        if (std::int64_t{record.start} + std::max(record.length, 0) > kMostPlainBytes) return true;
    }
    return false;
}

// The position of the fixed world that the save set holds: the world's
// files with the saved ones in place of the base files they are copies of.
template <typename Text>
void PutSavedInPlace(std::string_view (&world)[13], const std::array<Text, kSaveFiles>& saved) {
    for (std::size_t k = 0; k < kSaveFiles; ++k) {
        const DataFile base = EntryOf(EntryOf(kSaveSet[k]).copyOf).copyOf;
        const auto at = std::find(kWorldSet.begin(), kWorldSet.end(), base);
        world[at - kWorldSet.begin()] = saved[k];
    }
}

// Whether each saved file has the size of the world file it saves.
bool HasWorldSizes(const std::array<std::string, kSaveFiles>& saved) {
    for (std::size_t k = 0; k < kSaveFiles; ++k) {
        const DataFile base = EntryOf(EntryOf(kSaveSet[k]).copyOf).copyOf;
        const auto at = std::find(kWorldSet.begin(), kWorldSet.end(), base);
        if (saved[k].size() != FixedWorld()[at - kWorldSet.begin()].size()) return false;
    }
    return true;
}

// The fixed world's fingerprint, as the game takes it from the packed world
// in dir; the same every time, since the world is.
WorldFingerprint FixedWorldFingerprint(const std::string& dir) {
    static const WorldFingerprint fingerprint = FingerprintOfWorld(dir);
    return fingerprint;
}

std::string ReadScratchFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of a packed save set in dir, by name.
std::map<std::string, std::string> SaveSetFilesIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : PackedSaveSetNames())
        if (std::filesystem::exists(dir + name)) files[name] = ReadScratchFile(dir + name);
    return files;
}

// A folder of its own holding the fixed world's plain files, written once.
const std::string& WorldCheckFolder() {
    static const std::string& dir = []() -> const std::string& {
        const std::string& kept = KeptScratchFolder();
        for (std::size_t k = 0; k < kWorldSet.size(); ++k)
            WriteScratchFile(PathIn(kept, kWorldSet[k]), FixedWorld()[k]);
        return kept;
    }();
    return dir;
}

// Whether the saved records name only what the fixed world holds, by the
// game's own check of a position before it loads it, run on the saved
// files beside the world's.
bool RecordsFitTheWorld(const std::array<std::string, kSaveFiles>& saved) {
    const std::string& dir = WorldCheckFolder();
    for (std::size_t k = 0; k < kSaveFiles; ++k)
        WriteScratchFile(PathIn(dir, kSaveSet[k]), saved[k]);
    return SavedRecordsProblem(dir).empty();
}

// A set that cannot be loaded is in a folder of its own, whole and as it
// was written, the player was told at once, and the first LOAD found no
// position; a set that can be loaded is never set aside.
void RequireSetAsideAsDue(const std::string& dir, const std::map<std::string, std::string>& written,
                          bool due, const std::string& transcript) {
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_directory()) folders.push_back(entry.path());
    const std::string told = "[CPU] " + Cp852ToUtf8(TodaysText(EngineText::kSaveSetAside));
    const auto toldAt = transcript.find(told);
    if (!due) {
        if (!folders.empty() || toldAt != std::string::npos)
            Finding("a save set that can be loaded was set aside", transcript);
        return;
    }
    if (folders.size() != 1) Finding("a save set that cannot be loaded was not set aside");
    const std::string name = folders[0].filename().string();
    if (!name.starts_with("save-set-") || !name.ends_with(".bad"))
        Finding("a save set set aside into a strange folder", name);
    std::map<std::string, std::string> moved;
    for (const auto& entry : std::filesystem::directory_iterator(folders[0]))
        moved[entry.path().filename().string()] = ReadScratchFile(entry.path());
    if (moved != written) Finding("a save set set aside is not whole and unchanged", name);
    const auto noneAt =
        transcript.find("[CPU] " + Cp852ToUtf8(TodaysText(EngineText::kNoPosition)));
    if (toldAt == std::string::npos || transcript.find(name, toldAt) == std::string::npos ||
        noneAt == std::string::npos || noneAt < toldAt)
        Finding("a save set set aside, but the player was not told, or LOAD found it", transcript);
}

}  // namespace

const std::string_view (&FixedWorld())[13] {
    static const CompiledFixedWorld world = CompileFixedWorld();
    return world.files;
}

SaveSetInput SplitSaveSetInput(const std::uint8_t* data, std::size_t size) {
    SaveSetInput input;
    if (size == 0) return input;
    input.world = static_cast<SaveSetWorld>(data[0] / 2 % 3);
    if (data[0] % 2 == 1) {
        input.form = SaveSetForm::kPlain;
        SplitFiles(data + 1, size - 1, input.files);
    } else {
        input.form = SaveSetForm::kPacked;
        std::string_view parts[kSaveFiles + 1];
        SplitFiles(data + 1, size - 1, parts);
        std::copy_n(parts, kSaveFiles, input.files.begin());
        input.table = parts[kSaveFiles];
    }
    return input;
}

std::string SaveSetInputBytes(SaveSetForm form, const std::array<std::string, kSaveFiles>& files,
                              std::string_view table, SaveSetWorld world) {
    if (form == SaveSetForm::kNone) return {};
    std::vector<std::string_view> parts(files.begin(), files.end());
    if (form == SaveSetForm::kPacked) parts.push_back(table);
    std::string input(
        1, static_cast<char>((form == SaveSetForm::kPlain ? 1 : 0) + 2 * static_cast<int>(world)));
    for (const std::string_view part : parts)
        for (int b = 0; b < 4; ++b) input += static_cast<char>((part.size() >> (8 * b)) & 0xFF);
    for (const std::string_view part : parts) input += part;
    return input;
}

std::optional<std::array<std::string, kSaveFiles>> DecodeSaveSet(
    const std::array<std::string_view, kSaveFiles>& packed, std::string_view table) {
    MemoryByteSource tableSource(std::string(NameOf(DataFile::kSaveRunTable)), Bytes(table));
    std::array<std::string, kSaveFiles> plain;
    ZeroRunRecord current;
    std::int32_t runIndex = -1;
    try {
        for (std::size_t k = 0; k < kSaveFiles; ++k) {
            MemoryByteSource packedSource(PackedName(kSaveSet[k]), Bytes(packed[k]));
            MemoryByteSink sink;
            DecodeZeroRuns(tableSource, packedSource, sink, current, runIndex);
            plain[k].assign(sink.Bytes().begin(), sink.Bytes().end());
        }
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    return plain;
}

void PlaySaveSet(const std::uint8_t* data, std::size_t size) {
    const SaveSetInput input = SplitSaveSetInput(data, size);
    if (input.form == SaveSetForm::kPacked && ReachesTooFar(input.table)) return;

    // What the game must load, if anything: the decoded set, when each file
    // has its world file's size, the set is not another world's, and its
    // records name only what the world holds.
    std::optional<std::array<std::string, kSaveFiles>> loadable;
    if (input.form == SaveSetForm::kPlain)
        loadable.emplace(std::array<std::string, kSaveFiles>{
            std::string(input.files[0]), std::string(input.files[1]), std::string(input.files[2]),
            std::string(input.files[3])});
    if (input.form == SaveSetForm::kPacked) loadable = DecodeSaveSet(input.files, input.table);
    if (loadable && (input.world == SaveSetWorld::kAnotherWorld || !HasWorldSizes(*loadable)))
        loadable.reset();
    if (loadable && !RecordsFitTheWorld(*loadable)) loadable.reset();
    const bool setAside = input.form != SaveSetForm::kNone && !loadable;

    std::string_view position[13];
    std::copy_n(FixedWorld(), 13, position);
    if (loadable) PutSavedInPlace(position, *loadable);
    const auto script =
        ReadScript("load\n" + EveryCommandScript(position), ScriptSource::kEveryCommand);

    const std::string& dir = EmptyScratchFolder();
    WriteWorld(dir, FixedWorld());
    if (input.form == SaveSetForm::kPlain)
        WritePackedSet(dir, kSaveSet, input.files, DataFile::kSaveRunTable);
    if (input.form == SaveSetForm::kPacked) {
        for (std::size_t k = 0; k < kSaveFiles; ++k)
            WriteScratchFile(dir + PackedName(kSaveSet[k]), input.files[k]);
        WriteScratchFile(PathIn(dir, DataFile::kSaveRunTable), input.table);
    }
    if (input.form != SaveSetForm::kNone && input.world != SaveSetWorld::kNone) {
        const WorldFingerprint fixed = FixedWorldFingerprint(dir);
        WriteScratchFile(
            PathIn(dir, DataFile::kSavedWorldFingerprint),
            FingerprintText(input.world == SaveSetWorld::kFixedWorld ? fixed : fixed ^ 1));
    }
    const std::map<std::string, std::string> written = SaveSetFilesIn(dir);
    // Whatever the set holds, the world is sound and nothing it loads names
    // what the world does not hold: no runtime error at all.
    const HeadlessResult result = PlayChecked(dir, *script, AllowedErrors::kNone);
    RequireSetAsideAsDue(dir, written, setAside, result.transcript);
}

}  // namespace vartomel::fuzz

#include "authoring/world_tool.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <tuple>

#include "authoring/decompiled_source.hpp"
#include "authoring/demo_world.hpp"
#include "authoring/folder_replacement.hpp"
#include "authoring/input_file.hpp"
#include "authoring/packed_world.hpp"
#include "authoring/plain_world_files.hpp"
#include "authoring/play_verb.hpp"
#include "authoring/source_reader.hpp"
#include "authoring/source_writer.hpp"
#include "authoring/world_check.hpp"
#include "authoring/world_compiler.hpp"
#include "authoring/world_decompiler.hpp"
#include "authoring/world_folder.hpp"
#include "packing/file_replacement.hpp"
#include "packing/file_sets.hpp"
#include "packing/save_set_aside.hpp"
#include "platform/cp852.hpp"
#include "platform/file_lock.hpp"
#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

constexpr const char* kUsage =
    "usage: vartomel-world pack|unpack|demo DIR\n"
    "       vartomel-world build SOURCE -o DIR\n"
    "       vartomel-world check SOURCE|DIR [--strict]\n"
    "       vartomel-world decompile DIR -o SOURCE [--force]\n"
    "       vartomel-world play DIR --keys SCRIPT [--expect-ending] [--screen]\n"
    "       vartomel-world --help | VERB --help\n";

constexpr const char* kOverview =
    "vartomel-world: writes, checks and reads back the worlds the game plays.\n"
    "\n"
    "A world source is a folder holding world.yaml (the world, described in\n"
    "docs/world-format.md) and, if wanted, help.txt and logo.txt (UTF-8).\n"
    "A world as the game plays it is a folder of packed files (*.kpf, data.cfg,\n"
    "logo.kpf, help.txt), or of the 13 plain record files (*.dta).\n"
    "\n"
    "  build SOURCE -o DIR       compile a source into a packed world in DIR\n"
    "  check SOURCE|DIR          check a source or a world against every rule\n"
    "  decompile DIR -o SOURCE   write a world back as a source folder\n"
    "  play DIR --keys SCRIPT    play a built world from a key script, no terminal\n"
    "  pack DIR                  pack the 13 plain world files of DIR\n"
    "  unpack DIR                unpack them again; the packed files stay\n"
    "  demo DIR                  write a tiny built-in sample world into DIR\n"
    "\n"
    "vartomel-world VERB --help explains a verb. Exit codes: 0 done, 1 warnings\n"
    "(check --strict), 2 a usage error, an error in a source or a damaged world.\n";

struct VerbHelp {
    const char* verb;
    const char* text;
};

constexpr VerbHelp kVerbHelp[] = {
    {"play", kPlayHelp},
    {"build",
     "usage: vartomel-world build SOURCE -o DIR\n"
     "\n"
     "Compiles the world source folder SOURCE (world.yaml, help.txt, logo.txt)\n"
     "into DIR as the game plays it: the 13 packed world files (*.kpf), data.cfg,\n"
     "help.txt and logo.kpf. Every number and record is assigned here.\n"
     "\n"
     "An error in the source is reported as file:line:column, exit code 2, and\n"
     "nothing is written. The world is written into a temporary folder beside DIR\n"
     "that takes DIR's place only when complete, so a failed build leaves DIR as\n"
     "it was; a DIR that is a link to a folder is built into that folder. A saved\n"
     "position in DIR is kept (what a game's crash left of a save is recovered\n"
     "first, as the game's start would); DIR may hold no files that are not part\n"
     "of a world.\n"},
    {"check",
     "usage: vartomel-world check SOURCE|DIR [--strict]\n"
     "\n"
     "Checks a world source folder, or a packed or plain world in DIR, against\n"
     "every rule the game relies on: list capacities, name and text lengths,\n"
     "staged texts, exits, triggers, templates, item and text numbers, creatures,\n"
     "whole records in every file, the help text and the logo. Warnings tell of\n"
     "locations nothing reaches, items that never come into play, a world\n"
     "without a way out.\n"
     "\n"
     "Exit code 0 when there is no error (warnings allowed), 1 when --strict is\n"
     "given and there are warnings, 2 for errors.\n"},
    {"decompile",
     "usage: vartomel-world decompile DIR -o SOURCE [--force]\n"
     "\n"
     "Reads the packed (or plain) world in DIR and writes a world source folder\n"
     "SOURCE that builds back to the same files, byte for byte. Ids are made up\n"
     "from the names; bytes the source cannot describe otherwise are kept under\n"
     "raw. A damaged world is reported naming the file, with exit code 2.\n"
     "\n"
     "The world.yaml it writes starts with a comment holding a fingerprint of\n"
     "what it wrote. SOURCE may be a source decompile wrote and nobody changed\n"
     "since; a source of an author's (no such comment, or changed files) is\n"
     "replaced only with --force, and its files are then kept as world.yaml.bak,\n"
     "help.txt.bak and logo.txt.bak.\n"},
    {"pack",
     "usage: vartomel-world pack DIR\n"
     "\n"
     "Packs the 13 plain world files DIR/*.dta into DIR/*.kpf and a new\n"
     "DIR/data.cfg. The plain files stay.\n"},
    {"unpack",
     "usage: vartomel-world unpack DIR\n"
     "\n"
     "Rebuilds the 13 plain world files DIR/*.dta from DIR/*.kpf and\n"
     "DIR/data.cfg. The packed files stay.\n"},
    {"demo",
     "usage: vartomel-world demo DIR\n"
     "\n"
     "Writes a tiny built-in sample world into DIR, packed, with its logo; a\n"
     "saved position in DIR is left alone. (The demo that scripts/play plays is\n"
     "built from the source folder worlds/demo.)\n"},
};

int Usage(std::ostream& err) {
    err << kUsage;
    return kToolErrors;
}

std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The arguments of a verb: its operand and, for build and decompile, -o.
struct VerbArguments {
    std::string operand;
    std::string output;
    bool strict = false;
    bool force = false;
};

std::optional<VerbArguments> ParseArguments(std::span<const std::string> arguments,
                                            bool wantsOutput, bool allowsStrict,
                                            bool allowsForce = false) {
    VerbArguments parsed;
    bool hasOperand = false, hasOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (wantsOutput && argument == "-o") {
            if (hasOutput || i + 1 == arguments.size() || arguments[i + 1].empty())
                return std::nullopt;
            parsed.output = arguments[++i];
            hasOutput = true;
        } else if (allowsStrict && argument == "--strict") {
            parsed.strict = true;
        } else if (allowsForce && argument == "--force") {
            parsed.force = true;
        } else if (!hasOperand && !argument.empty() && argument[0] != '-') {
            parsed.operand = argument;
            hasOperand = true;
        } else {
            return std::nullopt;
        }
    }
    if (!hasOperand || hasOutput != wantsOutput) return std::nullopt;
    return parsed;
}

// Every name a world folder may hold: the files of the table, their packed
// and temporary forms, a set's commit marker, and the save sets a game set
// aside as unloadable (save-set-*.bad).
bool IsSetAsideSave(const std::string& name);

bool IsWorldFolderFile(const std::string& name) {
    for (const DataFileEntry& entry : kDataFiles) {
        const std::string plain(entry.name);
        const std::string packed = PackedName(entry.file);
        for (const std::string& known : {plain, packed})
            if (name == known || name == known + kTemporarySuffix) return true;
        if (entry.role == FileRole::kRunTable && name == plain + kCommitMarkerSuffix) return true;
    }
    return IsSetAsideSave(name);
}

bool IsSetAsideSave(const std::string& name) {
    return name.starts_with("save-set-") && name.ends_with(".bad");
}

// The files of a saved position, which a new build of the world keeps, and
// the save sets set aside beside it, which are the player's too.
std::vector<std::string> SavedPositionFiles(const std::string& target) {
    std::vector<std::string> names = PackedSaveSetNames();
    for (const std::string& name : FolderEntries(target))
        if (IsSetAsideSave(name)) names.push_back(name);
    return names;
}

// "1 location", "2 locations".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string WorldCounts(const SourceWorld& source) {
    return Counted(source.locations.size(), "location", "locations") + ", " +
           Counted(source.items.size(), "item", "items") + ", " +
           Counted(source.creatures.size(), "creature", "creatures");
}

void WriteBytesFile(const std::string& path, std::string_view bytes) {
    RecordFile file(path);
    file.Create(1);
    file.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    file.Close();
}

int Build(const VerbArguments& arguments, std::ostream& out, std::ostream& err) {
    MessageLog log;
    CompiledWorld compiled;
    SourceWorld source;
    try {
        source = ReadWorldSource(arguments.operand, log);
        // Compiled even after errors, so that one run reports unknown ids too.
        compiled = CompileWorld(source, log);
    } catch (const SourceStop&) {
    }
    if (log.HasErrors()) {
        err << log.Report();
        return kToolErrors;
    }
    const std::string target = FolderNamedBy(arguments.output);
    for (const std::string& name : FolderEntries(target)) {
        if (!IsWorldFolderFile(name)) {
            err << "vartomel-world: " << target << " holds " << name
                << ", which is no file of a world; build into an empty folder or over a world\n";
            return kToolErrors;
        }
    }
    // A game playing in the folder keeps its files there: the world is not
    // swapped under it.
    FileLock playing;
    std::error_code missing;
    if (std::filesystem::is_directory(target, missing) &&
        !playing.TryLock(WithSeparator(target) + std::string(NameOf(DataFile::kLock)))) {
        err << "vartomel-world: a game is playing in " << target
            << "; end it before building the world there\n";
        return kToolErrors;
    }
    // What a game's crash left (a save set's temporaries and commit marker,
    // plain files) is recovered first, as the game's next start would, so
    // that the position kept is the last one saved.
    if (playing.Held()) RecoverSaveFiles(WithSeparator(target));
    FolderReplacement replacement(target);
    WritePackedWorld(compiled.files, replacement.Dir(), compiled.logo);
    WriteBytesFile(PathIn(replacement.Dir(), DataFile::kHelp), compiled.help);
    if (source.closing) {
        // A plain text of CR LF lines, as the help is.
        std::string closing;
        for (const char byte : source.closing->bytes)
            closing += byte == '\r' ? "\r\n" : std::string(1, byte);
        WriteBytesFile(PathIn(replacement.Dir(), DataFile::kClosing), closing);
    }
    for (const std::string& name : SavedPositionFiles(target)) {
        const std::string from = WithSeparator(target) + name;
        std::error_code error;
        if (std::filesystem::exists(from, error))
            std::filesystem::copy(from, replacement.Dir() + name,
                                  std::filesystem::copy_options::recursive);
    }
    replacement.Commit();
    out << "built " << target << ": " << WorldCounts(source) << "\n";
    return kToolDone;
}

// The files decompile writes, world.yaml first, and the suffix of the
// copies --force keeps of an author's files.
constexpr const char* kSourceFiles[] = {kWorldSourceFile, kHelpSourceFile, kLogoSourceFile};
constexpr const char* kBackupSuffix = ".bak";

bool IsSourceFolderFile(const std::string& name) {
    for (const char* file : kSourceFiles)
        if (name == file || name == std::string(file) + kBackupSuffix) return true;
    return false;
}

// A file of the target folder, when there is one.
std::optional<std::string> ReadSourceFileIfThere(const std::string& path) {
    try {
        return ReadInputFile(path, kMostWorldSourceBytes);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// The first file the source does not build back to, or empty when it builds
// back to every byte of world.
std::string FirstFileNotBuiltBack(const WrittenSource& written, const std::string& folder,
                                  const WorldFolder& world) {
    MessageLog log;
    SourceWorld back;
    try {
        back = ReadWorldYaml(SourceFile(folder + kWorldSourceFile, written.worldYaml), log);
    } catch (const SourceStop&) {
        return kWorldSourceFile;
    }
    const CompiledWorld compiled = CompileWorld(back, log);
    if (log.HasErrors()) return kWorldSourceFile;
    for (const DataFile file : kWorldSet) {
        const auto a = WorldFileBytes(world.files, file), b = WorldFileBytes(compiled.files, file);
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) return std::string(NameOf(file));
    }
    for (auto [text, screen, exact] :
         {std::tuple{&written.help, &world.help, back.help.exactLineEnds},
          std::tuple{&written.logo, &world.logo, back.logo.exactLineEnds}}) {
        if (text->has_value() != screen->has_value()) return kHelpSourceFile;
        if (*text && EncodeScreenText(SourceFile("", **text), exact, log) != **screen)
            return kHelpSourceFile;
    }
    return {};
}

int Decompile(const VerbArguments& arguments, std::ostream& out, std::ostream& err) {
    MessageLog log;
    const WorldFolder world = ReadWorldFolder(arguments.operand, log);
    if (log.HasErrors()) {
        err << log.Report();
        return kToolErrors;
    }
    const std::string target = FolderNamedBy(arguments.output);
    for (const std::string& name : FolderEntries(target)) {
        if (!IsSourceFolderFile(name)) {
            err << "vartomel-world: " << target << " holds " << name
                << ", which is no file of a world source; decompile into an empty folder or over a "
                   "source\n";
            return kToolErrors;
        }
    }
    // An author's source is replaced only when asked to, and then kept.
    const std::string targetDir = WithSeparator(target);
    std::optional<std::string> existing[3];
    bool anyExisting = false;
    for (std::size_t k = 0; k < std::size(kSourceFiles); ++k) {
        existing[k] = ReadSourceFileIfThere(targetDir + kSourceFiles[k]);
        anyExisting = anyExisting || existing[k].has_value();
    }
    const bool authors = anyExisting && !WrittenByDecompile(existing[0], existing[1], existing[2]);
    if (authors && !arguments.force) {
        err << "vartomel-world: " << targetDir << kWorldSourceFile
            << " was not written by decompile, or was changed since; decompile into another "
               "folder, or give --force to replace it (the old files are kept as .bak)\n";
        return kToolErrors;
    }
    const SourceWorld source = DecompileWorld(world.files, world.help, world.logo);
    WrittenSource written = WriteWorldSource(source);
    written.worldYaml = MarkedAsDecompiled(written.worldYaml, written.help, written.logo);
    // The promise of decompile, kept: what it writes builds back byte for byte.
    if (const std::string file = FirstFileNotBuiltBack(written, WithSeparator(target), world);
        !file.empty()) {
        err << "vartomel-world: internal error: the decompiled source would not build back to the "
               "same "
            << file << "; nothing was written\n";
        return kToolErrors;
    }
    FolderReplacement replacement(target);
    // Earlier backups stay unless new ones take their names.
    for (const char* name : kSourceFiles) {
        const std::string backup = std::string(name) + kBackupSuffix;
        if (const auto kept = ReadSourceFileIfThere(targetDir + backup))
            WriteBytesFile(replacement.Dir() + backup, *kept);
    }
    for (std::size_t k = 0; k < std::size(kSourceFiles); ++k)
        if (authors && existing[k])
            WriteBytesFile(replacement.Dir() + kSourceFiles[k] + kBackupSuffix, *existing[k]);
    WriteBytesFile(replacement.Dir() + kWorldSourceFile, written.worldYaml);
    if (written.help) WriteBytesFile(replacement.Dir() + kHelpSourceFile, *written.help);
    if (written.logo) WriteBytesFile(replacement.Dir() + kLogoSourceFile, *written.logo);
    replacement.Commit();
    out << "decompiled " << arguments.operand << " into " << target << ": " << WorldCounts(source);
    if (authors) out << " (the old source kept as *" << kBackupSuffix << ")";
    if (!source.rawBytes.empty() || !source.rawCounts.empty())
        out << ", " << source.rawBytes.size() + source.rawCounts.size() << " raw entries";
    out << "\n";
    return kToolDone;
}

std::string JoinedPath(const std::string& folder, const char* name) {
    return WithSeparator(folder) + name;
}

int Check(const VerbArguments& arguments, std::ostream& out) {
    MessageLog log;
    std::string folder = arguments.operand;
    std::error_code error;
    if (std::filesystem::is_regular_file(folder, error) && folder.ends_with(".yaml")) {
        // world.yaml named itself: its folder is the source.
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        folder = parent.empty() ? std::filesystem::path(".").string() : parent.string();
    }
    if (IsSourceFolder(folder)) {
        try {
            const SourceWorld source = ReadWorldSource(folder, log);
            const CompiledWorld compiled = CompileWorld(source, log, true);
            if (!log.HasErrors()) {
                CheckedWorld checked{compiled.files,
                                     {},
                                     {},
                                     {},
                                     false,
                                     &compiled,
                                     source.worldFile,
                                     JoinedPath(folder, kHelpSourceFile),
                                     JoinedPath(folder, kLogoSourceFile)};
                if (compiled.hasHelp) checked.help = compiled.help;
                if (compiled.hasLogo) checked.logo = compiled.logo;
                CheckWorld(checked, log);
            }
        } catch (const SourceStop&) {
        }
    } else {
        const WorldFolder world = ReadWorldFolder(folder, log);
        if (world.readable)
            CheckWorld({world.files,
                        world.help,
                        world.logo,
                        WithSeparator(folder),
                        world.packed,
                        nullptr,
                        {},
                        {},
                        {}},
                       log);
    }
    out << log.Report();
    if (log.ErrorCount() == 0 && log.WarningCount() == 0) {
        out << "check: " << folder << " is clean\n";
    } else {
        out << "check: " << log.ErrorCount() << (log.ErrorCount() == 1 ? " error, " : " errors, ")
            << log.WarningCount() << (log.WarningCount() == 1 ? " warning\n" : " warnings\n");
    }
    if (log.HasErrors()) return kToolErrors;
    return arguments.strict && log.WarningCount() > 0 ? kToolWarnings : kToolDone;
}

int RunVerb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return Usage(err);
    const std::string& verb = arguments[0];
    const std::span<const std::string> rest(arguments.begin() + 1, arguments.end());
    if (verb == "--help" || verb == "-h" || verb == "help") {
        if (rest.empty()) {
            out << kOverview;
            return kToolDone;
        }
        for (const VerbHelp& help : kVerbHelp) {
            if (rest.size() == 1 && rest[0] == help.verb) {
                out << help.text;
                return kToolDone;
            }
        }
        return Usage(err);
    }
    for (const VerbHelp& help : kVerbHelp) {
        if (verb != help.verb) continue;
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            out << help.text;
            return kToolDone;
        }
    }
    if (verb == "build") {
        const auto parsed = ParseArguments(rest, true, false);
        if (!parsed) return Usage(err);
        return Build(*parsed, out, err);
    }
    if (verb == "check") {
        const auto parsed = ParseArguments(rest, false, true);
        if (!parsed) return Usage(err);
        return Check(*parsed, out);
    }
    if (verb == "decompile") {
        const auto parsed = ParseArguments(rest, true, false, true);
        if (!parsed) return Usage(err);
        return Decompile(*parsed, out, err);
    }
    if (verb == "play") return RunPlayVerb(rest, out, err);
    if (verb == "pack" || verb == "unpack" || verb == "demo") {
        if (rest.size() != 1 || rest[0].empty()) return Usage(err);
        const std::string dir = WithSeparator(rest[0]);
        if (verb == "pack") {
            return PackWorldFolder(dir, out, err);
        } else if (verb == "unpack") {
            return UnpackWorldFolder(dir, out, err);
        } else {
            // The demo goes into a folder of its own, made when it is missing.
            std::error_code ignored;
            std::filesystem::create_directories(dir, ignored);
            WritePackedWorld(DemoWorld(), dir, DemoLogo());
            WriteHelpText(dir, DemoHelp());
        }
        return kToolDone;
    }
    return Usage(err);
}

}  // namespace

int RunWorldTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        return RunVerb(arguments, out, err);
    } catch (const InputRefused& refused) {
        // An input that is no regular file, or too large to be one of its kind.
        out.flush();
        err << "vartomel-world: " << refused.what() << "\n";
        return kToolErrors;
    }
}

}  // namespace vartomel

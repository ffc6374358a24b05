// vartomel-world build SOURCE -o DIR: compile a source into a packed world in DIR.

#include <filesystem>

#include "check/world_check.hpp"
#include "compile/built_world.hpp"
#include "compile/folder_replacement.hpp"
#include "compile/world_compiler.hpp"
#include "packing/file_replacement.hpp"
#include "packing/file_sets.hpp"
#include "packing/save_set_aside.hpp"
#include "packing/shipped_files.hpp"
#include "platform/file_lock.hpp"
#include "source/source_reader.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

constexpr OptionRule kOptions[] = {{"-o", "DIR", true}, {"--unchecked", "", false}};
constexpr ArgumentRules kRules{"build", "SOURCE", kOptions};

// A save set the game moved aside as unloadable: the player's, kept.
bool IsSetAsideSave(const std::string& name) {
    return name.starts_with("save-set-") && name.ends_with(".bad");
}

// Every name a world folder may hold: the files of the table, their packed
// and temporary forms, a set's commit marker, the manifest, and the
// set-aside save sets.
bool IsWorldFolderFile(const std::string& name) {
    for (const DataFileEntry& entry : kDataFiles) {
        const std::string plain(entry.name);
        const std::string packed = PackedName(entry.file);
        for (const std::string& known : {plain, packed})
            if (name == known || name == known + kTemporarySuffix) return true;
        if (entry.role == FileRole::kRunTable && name == plain + kCommitMarkerSuffix) return true;
    }
    return name == kWorldManifestName || IsSetAsideSave(name);
}

// The files of a saved position, which a new build of the world keeps, and
// the save sets set aside beside it, which are the player's too.
std::vector<std::string> SavedPositionFiles(const std::string& target) {
    std::vector<std::string> names = PackedSaveSetNames();
    for (const std::string& name : FolderEntries(target))
        if (IsSetAsideSave(name)) names.push_back(name);
    return names;
}

int Build(const VerbArguments& arguments, std::ostream& out, std::ostream& err) {
    MessageLog log;
    CompiledWorld compiled;
    SourceWorld source;
    try {
        source = ReadWorldSource(arguments.operand, log);
        // Compiled even after errors, so that one run reports unknown ids too.
        const bool unchecked = arguments.Has("--unchecked");
        compiled = CompileWorld(source, log, !unchecked);
        // What check calls an error stops the build too.
        if (!log.HasErrors() && !unchecked) CheckSourceWorld(source, compiled, log);
    } catch (const SourceStop&) {
    }
    if (log.HasErrors()) {
        err << log.Report();
        return kToolErrors;
    }
    const std::string target = FolderNamedBy(arguments.Value("-o"));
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
    if (!KeepGamesOut(playing, target, "building the world", err)) return kToolErrors;
    // What a game's crash left (a save set's temporaries and commit marker,
    // plain files) is recovered first, as the game's next start would, so
    // that the position kept is the last one saved.
    if (playing.Held()) RecoverSaveFiles(WithSeparator(target));
    FolderReplacement replacement(target);
    WriteBuiltWorld(source, compiled, replacement.Dir());
    for (const std::string& name : SavedPositionFiles(target)) {
        const std::string from = WithSeparator(target) + name;
        std::error_code error;
        if (std::filesystem::exists(from, error))
            std::filesystem::copy(from, replacement.Dir() + name,
                                  std::filesystem::copy_options::recursive);
    }
    replacement.Commit();
    // Warnings, as a compiler gives them: the world is written all the same.
    if (log.WarningCount() > 0) err << log.Report();
    out << "built " << target << ": " << WorldCounts(source) << "\n";
    return kToolDone;
}

int RunBuild(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    return Build(ParseVerbArguments(given, kRules), out, err);
}

}  // namespace

extern const ToolVerb kBuildVerb = {
    "build",
    "SOURCE -o DIR [--unchecked]",
    "compile a source into a packed world in DIR",
    "usage: vartomel-world build SOURCE -o DIR [--unchecked]\n"
    "\n"
    "Compiles the world source folder SOURCE (world.yaml, help.txt, logo.txt)\n"
    "into DIR as the game plays it: the 13 packed world files (*.kpf), data.cfg,\n"
    "help.txt and logo.kpf, and closing.txt and texts.txt when world.yaml gives\n"
    "closing: and texts:, with world.json, the web page's list of these files\n"
    "with the world's title, intro and logo. Every number and record is\n"
    "assigned here.\n"
    "\n"
    "An error in the source, or anything check calls an error, is reported as\n"
    "file:line:column, exit code 2, and nothing is written; --unchecked writes\n"
    "the world despite check's errors (a decompiled damaged world). Warnings\n"
    "are printed, and the world is written all the same.\n"
    "\n"
    "The world is written into a temporary folder beside DIR that takes DIR's\n"
    "place only when complete, so a failed build leaves DIR as it was; a DIR\n"
    "that is a link to a folder is built into that folder. A saved position in\n"
    "DIR is kept (what a game's crash left of a save is recovered first, as the\n"
    "game's start would); DIR may hold no files that are not part of a world.\n"
    "A DIR a game is playing in is refused.\n",
    RunBuild,
};

}  // namespace vartomel

// vartomel-world decompile DIR -o SOURCE [--force]: write a world back as a source folder.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <tuple>

#include "compile/closing_lines.hpp"
#include "compile/decompiled_source.hpp"
#include "compile/folder_replacement.hpp"
#include "compile/world_compiler.hpp"
#include "compile/world_decompiler.hpp"
#include "compile/world_folder.hpp"
#include "compile/world_manifest.hpp"
#include "compile/world_texts.hpp"
#include "platform/runtime_error.hpp"
#include "source/input_file.hpp"
#include "source/source_reader.hpp"
#include "source/source_writer.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

constexpr OptionRule kOptions[] = {{"-o", "SOURCE", true}, {"--force", "", false}};
constexpr ArgumentRules kRules{"decompile", "DIR", kOptions};

// The files decompile writes, world.yaml first, and the suffix of the
// copies --force keeps of an author's files.
constexpr const char* kSourceFiles[] = {kWorldSourceFile, kHelpSourceFile, kLogoSourceFile};
constexpr const char* kBackupSuffix = ".bak";

// The author's walkthrough and tests (vartomel-world test), which decompile
// never writes and keeps as they are.
constexpr const char* kAuthorsEntries[] = {"walkthrough.txt", "tests"};

bool IsSourceFolderFile(const std::string& name) {
    for (const char* file : kSourceFiles)
        if (name == file || name == std::string(file) + kBackupSuffix) return true;
    for (const char* entry : kAuthorsEntries)
        if (name == entry) return true;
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
    // closing.txt comes back as build writes it: the same bytes for a file
    // build wrote, the same lines in CR LF for one with other line ends.
    std::optional<std::string> builtClosing, wantedClosing;
    if (back.closing) builtClosing = ClosingFileBytes(back.closing->bytes);
    if (world.closing) wantedClosing = ClosingFileBytes(ClosingTextOf(*world.closing));
    if (builtClosing != wantedClosing) return std::string(NameOf(DataFile::kClosing));
    // texts.txt comes back as build writes it: the same texts in the table's order.
    std::optional<std::string> builtTexts, wantedTexts;
    if (const std::optional<EngineTextValues> values = EngineTextValuesOf(back))
        builtTexts = EngineTextsFileBytes(*values);
    if (world.texts) {
        EngineTextValues values;
        EngineTextLines lines;
        if (!ParseEngineTextsFile(*world.texts, values, lines) &&
            std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
            wantedTexts = EngineTextsFileBytes(values);
    }
    if (builtTexts != wantedTexts) return std::string(NameOf(DataFile::kTexts));
    return {};
}

int Decompile(const VerbArguments& arguments, std::ostream& out, std::ostream& err) {
    MessageLog log;
    const WorldFolder world = ReadWorldFolder(arguments.operand, log);
    if (log.HasErrors()) {
        err << log.Report();
        return kToolErrors;
    }
    const std::string target = FolderNamedBy(arguments.Value("-o"));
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
    if (authors && !arguments.Has("--force")) {
        err << "vartomel-world: " << targetDir << kWorldSourceFile
            << " was not written by decompile, or was changed since; decompile into another "
               "folder, or give --force to replace it (the old files are kept as .bak)\n";
        return kToolErrors;
    }
    SourceWorld source =
        DecompileWorld(world.files, world.help, world.logo, world.closing, world.texts);
    // The title is the manifest's: the world's files do not hold it.
    source.title.bytes = ManifestTitle(WithSeparator(arguments.operand)).value_or("");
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
    for (const char* entry : kAuthorsEntries) {
        std::error_code missing;
        if (std::filesystem::exists(std::filesystem::symlink_status(targetDir + entry, missing)))
            std::filesystem::copy(targetDir + entry, replacement.Dir() + entry,
                                  std::filesystem::copy_options::recursive);
    }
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

int RunDecompile(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    return Decompile(ParseVerbArguments(given, kRules), out, err);
}

}  // namespace

extern const ToolVerb kDecompileVerb = {
    "decompile",
    "DIR -o SOURCE [--force]",
    "write a world back as a source folder",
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
    "help.txt.bak and logo.txt.bak. An author's walkthrough.txt and tests/ stay\n"
    "as they are.\n",
    RunDecompile,
};

}  // namespace vartomel

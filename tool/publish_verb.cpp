// vartomel-world publish SOURCE -o FILE [--site DIR]: the world as one HTML
// file that plays it offline, the site's template of the game page with the
// world in its slot (tool/published_page.hpp).

#include <filesystem>
#include <sstream>
#include <system_error>

#include "compile/folder_replacement.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "source/input_file.hpp"
#include "tool/published_page.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

namespace fs = std::filesystem;

constexpr OptionRule kOptions[] = {{"-o", "FILE", true}, {"--site", "DIR", false}};
constexpr ArgumentRules kRules{"publish", "SOURCE", kOptions};

// Far more than the game page with its engine: a larger file is no template.
constexpr std::uintmax_t kMostTemplateBytes = std::uintmax_t{64} << 20;
// Far more than any world: the folder's files are each at most this.
constexpr std::uintmax_t kMostWorldFileBytes = std::uintmax_t{256} << 20;

// Where the template is: in the site given, else in the tool's own share
// folder (bin/../share/vartomel, where scripts/web puts it in the build tree
// and the package installs it).
fs::path TemplatePath(const VerbArguments& arguments) {
    if (arguments.Has("--site")) return fs::path(arguments.Value("--site")) / kPublishTemplateFile;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        throw RuntimeError(RuntimeErrorFromErrno(error.value(), kPathNotFound), "read",
                           "/proc/self/exe", "where is the tool? " + error.message());
    return (program.parent_path() / VARTOMEL_SHARE_FROM_PROGRAM / kPublishTemplateFile)
        .lexically_normal();
}

// The name the page shows: the source folder's own.
std::string WorldName(const std::string& source) {
    fs::path path = fs::path(source).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    if (path.filename() == "." || path.filename() == ".." || path.empty()) {
        std::error_code error;
        const fs::path absolute = fs::weakly_canonical(fs::absolute(source, error), error);
        if (!error) path = absolute;
    }
    return path.filename().string();
}

// Writes the page under a temporary name beside FILE that takes its place
// once whole, so that a failed write leaves FILE as it was.
void WritePage(const std::string& file, const std::string& page) {
    const std::string temporary = file + ".tmp";
    const fs::path folder = fs::path(file).parent_path();
    std::error_code made;
    if (!folder.empty() && !fs::is_directory(folder, made)) {
        fs::create_directories(folder, made);
        if (made)
            throw RuntimeError(RuntimeErrorFromErrno(made.value(), kAccessDenied), "create",
                               folder.string(), made.message());
    }
    try {
        WriteBytesFile(temporary, page);
        std::error_code error;
        fs::rename(temporary, file, error);
        if (error)
            throw RuntimeError(RuntimeErrorFromErrno(error.value(), kAccessDenied), "rename",
                               temporary, error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

int Publish(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kRules);
    const std::string file = arguments.Value("-o");
    const fs::path templatePath = TemplatePath(arguments);
    std::string templateText;
    try {
        templateText = ReadInputFile(templatePath.string(), kMostTemplateBytes);
    } catch (const RuntimeError& missing) {
        if (missing.Number() != kFileNotFound && missing.Number() != kPathNotFound) throw;
        err << "vartomel-world: no template of a published page at " << templatePath.string()
            << "; scripts/web builds the site with it (build/web/site), or give the site's "
               "folder with --site DIR\n";
        return kToolErrors;
    }
    if (!FillPublishTemplate(templateText, "", {})) {
        err << "vartomel-world: " << templatePath.string()
            << " is no template of a published page: it has no single world slot\n";
        return kToolErrors;
    }
    std::error_code error;
    if (fs::is_directory(file, error)) {
        err << "vartomel-world: " << file << " is a folder; publish writes one file\n";
        return kToolErrors;
    }

    // The world is built into a folder of its own, removed however the run ends.
    const ScratchFolder scratch("publish", "the world");
    const std::string world = scratch.Dir() + "world";
    std::ostringstream built;
    const std::string buildArguments[] = {"-o", world, std::string(kEndOfOptions),
                                          arguments.operand};
    if (const int code = kBuildVerb.run(std::span<const std::string>(buildArguments), built, err);
        code != kToolDone)
        return code;
    std::vector<PublishedFile> files;
    for (const std::string& name : FolderEntries(world))
        files.push_back({name, ReadInputFile(WithSeparator(world) + name, kMostWorldFileBytes)});
    const std::optional<std::string> page =
        FillPublishTemplate(templateText, WorldName(arguments.operand), std::move(files));
    WritePage(file, *page);
    out << "published " << file << " (" << (page->size() + 512) / 1024
        << " kB): one page that plays the world offline\n";
    return kToolDone;
}

}  // namespace

extern const ToolVerb kPublishVerb = {
    "publish",
    "SOURCE -o FILE [--site DIR]",
    "build a source into one HTML file that plays it offline",
    "usage: vartomel-world publish SOURCE -o FILE [--site DIR]\n"
    "\n"
    "Builds the world source SOURCE, as build does, and writes FILE: one HTML\n"
    "file that plays the world in a browser without a server or a network, the\n"
    "game page with the engine, the terminal emulator, the font and the world\n"
    "inside it. Opened from the disk it keeps the saved position where the\n"
    "browser lets such a page keep one, and says otherwise that it lasts until\n"
    "the page is closed. The page shows SOURCE's folder name as the world's.\n"
    "\n"
    "  --site DIR  take the page's template (publish-template.html) from the\n"
    "              web build's site in DIR (scripts/web makes build/web/site)\n"
    "              instead of the one installed beside the tool\n"
    "              (../share/vartomel/ from its folder)\n"
    "\n"
    "An error in the source is reported as build reports it, exit code 2, and\n"
    "nothing is written; so is a template that is missing or no template. FILE\n"
    "is written whole under a temporary name beside it and then takes its\n"
    "place (the folders on its path that are not there are made); nothing else\n"
    "is written outside the tool's temporary folder.\n",
    Publish,
};

}  // namespace vartomel

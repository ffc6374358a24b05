// vartomel-world map SOURCE|DIR [-o FILE]: the world as a Graphviz graph
// (views/world_map.hpp). Without -o the graph goes to standard output;
// FILE.dot is the graph itself; FILE.svg or FILE.png is drawn by Graphviz's
// dot from FILE.dot, which is written beside it either way.

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

#include "compile/world_compiler.hpp"
#include "compile/world_decompiler.hpp"
#include "compile/world_folder.hpp"
#include "source/source_reader.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"
#include "views/world_map.hpp"

extern char** environ;

namespace vartomel {

namespace {

constexpr OptionRule kOptions[] = {{"-o", "FILE", false}};
constexpr ArgumentRules kRules{"map", "SOURCE|DIR", kOptions};

// The world as a source: read from one, or decompiled from a built world.
std::optional<SourceWorld> ReadWorld(const std::string& operand, std::ostream& err) {
    MessageLog log;
    SourceWorld world;
    if (IsSourceFolder(operand)) {
        try {
            world = ReadWorldSource(operand, log);
            CompileWorld(world, log);
        } catch (const SourceStop&) {
        }
    } else {
        const WorldFolder folder = ReadWorldFolder(operand, log);
        if (!log.HasErrors()) world = DecompileWorld(folder.files, folder.help, folder.logo);
    }
    if (log.HasErrors()) {
        err << log.Report();
        return std::nullopt;
    }
    return world;
}

// Runs dot; its exit status, or -1 when it cannot be started.
int RunDot(const std::string& format, const std::string& from, const std::string& to) {
    const std::string type = "-T" + format;
    const char* arguments[] = {"dot", type.c_str(), from.c_str(), "-o", to.c_str(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "dot", nullptr, nullptr, const_cast<char* const*>(arguments),
                       environ) != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Map(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kRules);
    const std::optional<SourceWorld> world = ReadWorld(arguments.operand, err);
    if (!world) return kToolErrors;
    const std::string dot = WorldMapDot(*world);
    if (!arguments.Has("-o")) {
        out << dot;
        return kToolDone;
    }
    const std::filesystem::path file = arguments.Value("-o");
    const std::string extension = file.extension().string();
    if (extension != ".dot" && extension != ".svg" && extension != ".png")
        throw UsageError("map writes FILE.dot, FILE.svg or FILE.png, not " + file.string());
    std::filesystem::path dotFile = file;
    dotFile.replace_extension(".dot");
    WriteBytesFile(dotFile.string(), dot);
    out << "wrote " << dotFile.string() << "\n";
    if (extension == ".dot") return kToolDone;
    const int status = RunDot(extension.substr(1), dotFile.string(), file.string());
    if (status < 0) {
        err << "vartomel-world: dot (Debian's graphviz) is not installed; only " << dotFile.string()
            << " was written\n";
        return kToolDone;
    }
    if (status != 0) {
        err << "vartomel-world: dot could not draw " << dotFile.string() << " (exit status "
            << status << ")\n";
        return kToolErrors;
    }
    out << "wrote " << file.string() << "\n";
    return kToolDone;
}

}  // namespace

extern const ToolVerb kMapVerb = {
    "map",
    "SOURCE|DIR [-o FILE]",
    "draw a source or a world as a Graphviz graph",
    "usage: vartomel-world map SOURCE|DIR [-o FILE]\n"
    "\n"
    "Writes the world source SOURCE, or the world built in DIR, as a graph in\n"
    "Graphviz's DOT language: each location by its id and the first words of\n"
    "its description, the exits by direction (both directions on one edge, a\n"
    "one-way exit dashed), dangers and barriers with their items, templates\n"
    "(dashed) and the triggers that apply them (dotted, from the template to\n"
    "the location it rewrites), the start (a double border) and the way out.\n"
    "\n"
    "Without -o the graph goes to standard output. -o FILE.dot writes it;\n"
    "-o FILE.svg or FILE.png writes FILE.dot and draws it with dot, when\n"
    "Graphviz is installed (Debian's graphviz).\n",
    Map,
};

}  // namespace vartomel

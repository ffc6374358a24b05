// libFuzzer target for world sources: the input is a world.yaml, read and
// compiled as `vartomel-world build` does and checked as `check` does, all
// in memory.
//
// What must hold:
// - reading ends in a source or in SourceStop (a YAML syntax error, a
//   nesting too deep), never in another exception;
// - every error is placed at a line of world.yaml, so that the author can
//   find it;
// - compiling gives the same files whether or not it notes the places for
//   the checker (build does not, check does);
// - a source that compiles without errors is checked, and its world,
//   decompiled and written as a source again, reads and compiles back to
//   the very same files (what decompile promises for every world).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "authoring/source_reader.hpp"
#include "authoring/source_writer.hpp"
#include "authoring/world_check.hpp"
#include "authoring/world_compiler.hpp"
#include "authoring/world_decompiler.hpp"
#include "packing/data_file_table.hpp"

namespace {

using namespace vartomel;

const std::string kWorldFile = "fuzz/world.yaml";

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "finding: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void RequirePlacedErrors(const MessageLog& log) {
    for (const SourceMessage& message : log.Messages()) {
        if (message.severity != Severity::kError) continue;
        if (message.file != kWorldFile)
            Finding("an error names another file", FormatMessage(message));
        if (!message.at.Known()) Finding("an error without its line", FormatMessage(message));
    }
}

bool SameFiles(const WorldFiles& a, const WorldFiles& b, std::string& differing) {
    for (const DataFile file : kWorldSet) {
        const auto x = WorldFileBytes(a, file), y = WorldFileBytes(b, file);
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end())) {
            differing = std::string(NameOf(file));
            return false;
        }
    }
    return true;
}

// The decompiler's promise, kept for a world the compiler wrote.
void RequireRoundTrip(const CompiledWorld& compiled) {
    const SourceWorld back = DecompileWorld(compiled.files, std::nullopt, std::nullopt);
    const WrittenSource written = WriteWorldSource(back);
    MessageLog log;
    SourceWorld reread;
    try {
        reread = ReadWorldYaml(SourceFile("decompiled/world.yaml", written.worldYaml), log);
    } catch (const SourceStop&) {
        Finding("the decompiled source stops the reader", log.Report() + written.worldYaml);
    }
    const CompiledWorld again = CompileWorld(reread, log);
    if (log.HasErrors())
        Finding("the decompiled source has errors", log.Report() + written.worldYaml);
    std::string differing;
    if (!SameFiles(compiled.files, again.files, differing))
        Finding("the decompiled source builds another world", differing + "\n" + written.worldYaml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SourceFile file(kWorldFile, std::string(reinterpret_cast<const char*>(data), size));
    MessageLog log;
    SourceWorld source;
    try {
        source = ReadWorldYaml(file, log);
    } catch (const SourceStop&) {
        RequirePlacedErrors(log);
        return 0;
    }
    // Build: compiled after errors too, as build does, to report unknown ids.
    MessageLog buildLog = log;
    const CompiledWorld built = CompileWorld(source, buildLog);
    RequirePlacedErrors(buildLog);

    // Check: the same compilation, noting places.
    const CompiledWorld checked = CompileWorld(source, log, true);
    if (log.ErrorCount() != buildLog.ErrorCount())
        Finding("build and check find different errors", buildLog.Report() + "--\n" + log.Report());
    if (log.HasErrors()) return 0;
    std::string differing;
    if (!SameFiles(built.files, checked.files, differing))
        Finding("noting places changes the compiled world", differing);
    CheckedWorld world{checked.files,  {}, {}, {}, false, &checked, kWorldFile, "fuzz/help.txt",
                       "fuzz/logo.txt"};
    if (checked.hasHelp) world.help = checked.help;
    if (checked.hasLogo) world.logo = checked.logo;
    CheckWorld(world, log);
    RequirePlacedErrors(log);

    RequireRoundTrip(built);
    return 0;
}

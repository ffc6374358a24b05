// libFuzzer target for world sources: the input is a world.yaml, read and
// compiled as `vartomel-world build` does and checked as `check` does, all
// in memory. A zero byte (which world.yaml may not hold) ends it; what
// follows is help.txt, and after a second zero byte logo.txt.
//
// What must hold:
// - reading ends in a source or in SourceStop (a YAML syntax error, a
//   nesting too deep), never in another exception;
// - every error is placed at a line of its file, so that the author can
//   find it;
// - compiling gives the same files whether or not it notes the places for
//   the checker (build does not, check does);
// - a source that compiles without errors is checked, and its world,
//   decompiled and written as a source again, reads and compiles back to
//   the very same files and help and logo (what decompile promises for
//   every world).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "check/world_check.hpp"
#include "compile/world_compiler.hpp"
#include "compile/world_decompiler.hpp"
#include "packing/data_file_table.hpp"
#include "source/source_reader.hpp"
#include "source/source_writer.hpp"

namespace {

using namespace vartomel;

const std::string kWorldFile = "fuzz/world.yaml";
const std::string kHelpFile = "fuzz/help.txt";
const std::string kLogoFile = "fuzz/logo.txt";

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "finding: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void RequirePlacedErrors(const MessageLog& log) {
    for (const SourceMessage& message : log.Messages()) {
        if (message.severity != Severity::kError) continue;
        if (message.file != kWorldFile && message.file != kHelpFile && message.file != kLogoFile)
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

std::optional<std::string> IfPresent(bool present, const std::string& text) {
    return present ? std::optional<std::string>(text) : std::nullopt;
}

// The decompiler's promise, kept for a world the compiler wrote.
void RequireRoundTrip(const CompiledWorld& compiled) {
    const SourceWorld back =
        DecompileWorld(compiled.files, IfPresent(compiled.hasHelp, compiled.help),
                       IfPresent(compiled.hasLogo, compiled.logo));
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
    for (auto [text, present, bytes, exact] :
         {std::tuple{&written.help, compiled.hasHelp, &compiled.help, reread.help.exactLineEnds},
          std::tuple{&written.logo, compiled.hasLogo, &compiled.logo, reread.logo.exactLineEnds}}) {
        if (text->has_value() != present) Finding("a help or logo text comes and goes");
        if (*text && EncodeScreenText(SourceFile("decompiled", **text), exact, log) != *bytes)
            Finding("the decompiled help or logo gives other bytes", **text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t helpAt = input.find('\0');
    const std::size_t logoAt =
        helpAt == std::string_view::npos ? helpAt : input.find('\0', helpAt + 1);
    const SourceFile file(kWorldFile, std::string(input.substr(0, helpAt)));
    MessageLog log;
    SourceWorld source;
    try {
        source = ReadWorldYaml(file, log);
        // As ReadWorldSource reads the two when the folder holds them.
        if (helpAt != std::string_view::npos) {
            const std::string_view help = input.substr(
                helpAt + 1, logoAt == std::string_view::npos ? logoAt : logoAt - helpAt - 1);
            source.help.present = true;
            source.help.bytes = EncodeScreenText(SourceFile(kHelpFile, std::string(help)),
                                                 source.help.exactLineEnds, log);
        }
        if (logoAt != std::string_view::npos) {
            source.logo.present = true;
            source.logo.bytes =
                EncodeScreenText(SourceFile(kLogoFile, std::string(input.substr(logoAt + 1))),
                                 source.logo.exactLineEnds, log);
        }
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
    CheckedWorld world{.files = checked.files,
                       .source = &checked,
                       .worldFile = kWorldFile,
                       .helpFile = kHelpFile,
                       .logoFile = kLogoFile};
    if (checked.hasHelp) world.help = checked.help;
    if (checked.hasLogo) world.logo = checked.logo;
    CheckWorld(world, log);
    RequirePlacedErrors(log);

    RequireRoundTrip(built);
    return 0;
}

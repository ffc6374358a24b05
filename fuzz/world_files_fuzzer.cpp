// libFuzzer target for the world tool on damaged worlds: the input is the
// thirteen plain world files (see world_play.hpp), written to a folder as
// `vartomel-world check DIR` and `decompile DIR` read them.
//
// What must hold: reading the folder reports a file that is no whole number
// of its records as an error naming the file and goes on; checking a world
// that could be read reports and never fails otherwise; and a world without
// such an error decompiles to a source that reads and compiles back to the
// very same files, byte for byte, as decompile promises for every world.

#include <algorithm>
#include <string>

#include "check/world_check.hpp"
#include "compile/world_compiler.hpp"
#include "compile/world_decompiler.hpp"
#include "compile/world_folder.hpp"
#include "fuzz/world_play.hpp"
#include "packing/data_file_table.hpp"
#include "source/source_reader.hpp"
#include "source/source_writer.hpp"

namespace {

using namespace vartomel;
using fuzz::Finding;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::WorldInput input = fuzz::SplitWorldInput(data, size);
    const std::string& dir = fuzz::EmptyScratchFolder();
    for (std::size_t k = 0; k < 13; ++k)
        fuzz::WriteScratchFile(PathIn(dir, kWorldSet[k]), input.files[k]);

    MessageLog log;
    const WorldFolder world = ReadWorldFolder(dir, log);
    if (!world.readable || world.packed) Finding("a plain world that cannot be read", log.Report());
    for (const SourceMessage& message : log.Messages())
        if (message.file.rfind(dir, 0) != 0)
            Finding("an error names no file", FormatMessage(message));
    const bool damaged = log.HasErrors();
    CheckWorld({.files = world.files, .help = world.help, .logo = world.logo, .dir = dir}, log);
    if (damaged) return 0;

    const SourceWorld source = DecompileWorld(world.files, world.help, world.logo);
    const WrittenSource written = WriteWorldSource(source);
    MessageLog back;
    SourceWorld reread;
    try {
        reread = ReadWorldYaml(SourceFile("decompiled/world.yaml", written.worldYaml), back);
    } catch (const SourceStop&) {
        Finding("the decompiled source stops the reader", back.Report());
    }
    const CompiledWorld compiled = CompileWorld(reread, back);
    if (back.HasErrors()) Finding("the decompiled source has errors", back.Report());
    for (const DataFile file : kWorldSet) {
        const auto a = WorldFileBytes(world.files, file), b = WorldFileBytes(compiled.files, file);
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end()))
            Finding("the decompiled source builds another world", std::string(NameOf(file)));
    }
    return 0;
}

#include "compile/built_world.hpp"

#include <cstdint>
#include <optional>
#include <span>

#include "compile/closing_lines.hpp"
#include "compile/packed_world.hpp"
#include "compile/world_manifest.hpp"
#include "compile/world_texts.hpp"
#include "packing/data_file_table.hpp"
#include "packing/engine_texts_file.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

void WriteBytesFile(const std::string& path, std::string_view bytes) {
    RecordFile file(path);
    file.Create(1);
    file.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    file.Close();
}

void WriteBuiltWorld(const SourceWorld& source, const CompiledWorld& compiled,
                     const std::string& dir) {
    WritePackedWorld(compiled.files, dir, compiled.logo);
    WriteBytesFile(PathIn(dir, DataFile::kHelp), compiled.help);
    if (source.closing)
        WriteBytesFile(PathIn(dir, DataFile::kClosing), ClosingFileBytes(source.closing->bytes));
    if (const std::optional<EngineTextValues> texts = EngineTextValuesOf(source))
        WriteBytesFile(PathIn(dir, DataFile::kTexts), EngineTextsFileBytes(*texts));
    WriteWorldManifest(dir, source.title.bytes, compiled.files);
}

}  // namespace vartomel

#include "compile/packed_world.hpp"

#include "packing/file_sets.hpp"
#include "platform/file_system.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

namespace {

class SilentReport final : public FileSetReport {
  public:
    void Heading(EngineText) override {}
    void FileName(std::string_view) override {}
};

}  // namespace

void WritePackedWorld(const WorldFiles& world, const std::string& dir, std::string_view logoText) {
    world.WriteTo(dir);
    PackingState state;
    SilentReport report;
    PackWorldFiles(state, dir, report);
    for (const DataFile file : kWorldSet) DeleteFile(PathIn(dir, file));
    RecordFile logo(PathIn(dir, DataFile::kLogo));
    logo.Create(1);
    logo.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(logoText.data()), logoText.size()));
    logo.Close();
}

void WriteHelpText(const std::string& dir, std::string_view helpText) {
    RecordFile help(PathIn(dir, DataFile::kHelp));
    help.Create(1);
    help.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(helpText.data()), helpText.size()));
    help.Close();
}

}  // namespace vartomel

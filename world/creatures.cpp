#include "world/creatures.hpp"

#include <string>

#include "world/record_access.hpp"

namespace vartomel {

namespace {

std::string CreatureField(std::int64_t record) {
    return "creature " + std::to_string(record);
}

}  // namespace

std::int64_t CreatureCount(World& world) {
    return static_cast<std::int64_t>(world.files[DataFile::kWorkingCreatures].SizeInRecords());
}

void ReadCreature(World& world, std::int64_t record) {
    ReadRecordAt(world.files[DataFile::kWorkingCreatures], record, world.creature,
                 CreatureField(record));
}

std::optional<std::int64_t> FindCreature(World& world, std::string_view name,
                                         std::int16_t location) {
    const std::int64_t count = CreatureCount(world);
    for (std::int64_t record = 0; record < count; ++record) {
        ReadCreature(world, record);
        if (world.creature.location.Get() == location && world.creature.Name() == name)
            return record;
    }
    // The buffer now holds the last record read, not a match.
    return std::nullopt;
}

void MoveCreature(World& world, std::int64_t record, std::int16_t location) {
    world.creature.location = location;
    world.history.BeforeRecordWritten(world.files, DataFile::kWorkingCreatures, record);
    WriteRecordAt(world.files[DataFile::kWorkingCreatures], record, world.creature,
                  CreatureField(record));
}

}  // namespace vartomel

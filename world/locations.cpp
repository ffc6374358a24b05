#include "world/locations.hpp"

#include <string>

#include "platform/runtime_error.hpp"
#include "world/record_access.hpp"

namespace vartomel {

namespace {

RecordFile& CheckedLocationFile(World& world, std::int64_t number, std::string_view what) {
    RecordFile& file = world.files[DataFile::kWorkingLocations];
    const auto count = static_cast<std::int64_t>(file.SizeInRecords());
    // With 50 records, 50 passes and becomes record 49, while 0 and 51 throw.
    if (number < 1 || number > count)
        throw RuntimeError(kRangeCheckError, "index", file.Path(),
                           "record " + std::to_string(number - 1) + " (" + std::string(what) +
                               "): location " + std::to_string(number) + " is outside 1.." +
                               std::to_string(count));
    return file;
}

std::string HeroLocation(const World& world) {
    return "location " + std::to_string(world.hero.location.Get()) + ", the hero's location";
}

}  // namespace

void ReadLocation(World& world, std::int64_t number, LocationRecord& into, std::string_view what) {
    ReadRecordAt(CheckedLocationFile(world, number, what), number - 1, into, what);
}

void WriteLocation(World& world, std::int64_t number, const LocationRecord& from,
                   std::string_view what) {
    RecordFile& file = CheckedLocationFile(world, number, what);
    world.history.BeforeRecordWritten(world.files, DataFile::kWorkingLocations, number - 1);
    WriteRecordAt(file, number - 1, from, what);
}

void WriteCurrentLocation(World& world) {
    // The target is hero.location, not CurrentLocation.number, so changing the hero's location
    // before this call would overwrite another location's record.
    WriteLocation(world, world.hero.location.Get(), world.CurrentLocation, HeroLocation(world));
}

void FlushLocationAndHero(World& world) {
    WriteCurrentLocation(world);
    world.history.BeforeRecordWritten(world.files, DataFile::kWorkingHero, 0);
    WriteRecordAt(world.files[DataFile::kWorkingHero], 0, world.hero, "the hero");
}

}  // namespace vartomel

#include "compile/world_files.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

// The bytes of records laid end to end, as the file holds them.
template <typename Record>
std::span<const std::uint8_t> BytesOf(const Record* records, std::size_t count) {
    return {reinterpret_cast<const std::uint8_t*>(records), sizeof(Record) * count};
}
template <typename Record>
std::span<const std::uint8_t> BytesOf(const std::vector<Record>& records) {
    return BytesOf(records.data(), records.size());
}

void WriteBytes(const std::string& path, std::uint32_t recordSize,
                std::span<const std::uint8_t> bytes) {
    RecordFile file(path);
    file.Create(recordSize);
    file.WriteBlock(bytes);
    file.Close();
}

// Every record of the file at path.
template <typename Record>
std::vector<Record> ReadRecords(const std::string& path) {
    RecordFile file(path);
    file.Open(static_cast<std::uint32_t>(sizeof(Record)));
    const std::uint64_t size = file.SizeInBytes();
    if (size % sizeof(Record) != 0)
        throw RuntimeError(kDiskReadError, "read", path,
                           std::to_string(size) + " bytes are not a whole number of " +
                               std::to_string(sizeof(Record)) + "-byte records");
    std::vector<Record> records(static_cast<std::size_t>(size / sizeof(Record)));
    file.ReadBlock(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(records.data()),
                                           static_cast<std::size_t>(size)));
    file.Close();
    return records;
}

// The one record of a file that holds exactly one.
template <typename Record>
Record ReadSingleRecord(const std::string& path) {
    std::vector<Record> records = ReadRecords<Record>(path);
    if (records.size() != 1)
        throw RuntimeError(kDiskReadError, "read", path,
                           "holds " + std::to_string(records.size()) + " records instead of 1");
    return records.front();
}

}  // namespace

void SetText(std::uint8_t* field, std::size_t size, std::string_view text) {
    std::memset(field, 0, size);
    const std::size_t n = std::min(text.size(), size - 1);
    // An empty view may hold no pointer at all.
    if (n > 0) std::memcpy(field, text.data(), n);
}

TextBlock MakeTextBlock(std::string_view text) {
    TextBlock block{};
    SetText(block.data(), block.size(), text);
    return block;
}

void SetTextRecord(std::vector<TextBlock>& file, std::size_t record, std::string_view text) {
    if (file.size() <= record) file.resize(record + 1, TextBlock{});
    file[record] = MakeTextBlock(text);
}

WorldFiles::WorldFiles() {
    hero.location = 1;
}

LocationRecord& WorldFiles::Location(int number) {
    if (number < 1 || number > std::numeric_limits<std::int16_t>::max())
        throw std::out_of_range("location number " + std::to_string(number) +
                                " is outside 1..32767");
    const auto n = static_cast<std::size_t>(number);
    while (locations.size() < n) {
        locations.push_back(LocationRecord{});
        locations.back().number = static_cast<std::int16_t>(locations.size());
    }
    return locations[n - 1];
}

void WorldFiles::Item(ItemNumber number, std::string_view name, bool takeable) {
    const std::size_t index = ItemIndex(number, "name", DataFile::kBaseItems);
    items.names[index].Set(name);
    items.takeable[index] = takeable ? 1 : 0;
}

CreatureRecord& WorldFiles::AddCreature(std::string_view name, int location,
                                        std::string_view text) {
    CreatureRecord creature{};
    SetText(creature.text, sizeof creature.text, text);
    const std::size_t n = std::min<std::size_t>(name.size(), sizeof creature.nameCharacters);
    creature.nameLength = static_cast<std::uint8_t>(n);
    std::memcpy(creature.nameCharacters, name.data(), n);
    creature.location = static_cast<std::int16_t>(location);
    creatures.push_back(creature);
    return creatures.back();
}

void WorldFiles::Intro(std::string_view text) {
    storyTexts.intro = MakeTextBlock(text);
}
void WorldFiles::Ending(std::string_view text) {
    storyTexts.ending = MakeTextBlock(text);
}

std::span<const std::uint8_t> WorldFileBytes(const WorldFiles& w, DataFile file) {
    std::optional<std::span<const std::uint8_t>> bytes;
    ForEachWorldFile(w, [&](DataFile each, const auto& member) {
        if (each != file) return;
        if constexpr (kIsRecordVector<std::decay_t<decltype(member)>>) {
            bytes = BytesOf(member);
        } else {
            bytes = BytesOf(&member, 1);
        }
    });
    if (!bytes) throw std::logic_error("not a file of the world set");
    return *bytes;
}

std::span<std::uint8_t> MutableWorldFileBytes(WorldFiles& world, DataFile file) {
    const std::span<const std::uint8_t> bytes = WorldFileBytes(world, file);
    // The bytes are world's own, which is not const here.
    return {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

std::size_t RecordCountOf(const WorldFiles& world, DataFile file) {
    return WorldFileBytes(world, file).size() / RecordSizeOf(file);
}

bool ResizeWorldFile(WorldFiles& world, DataFile file, std::size_t count) {
    bool resized = false;
    ForEachWorldFile(world, [&](DataFile each, auto& member) {
        using Member = std::decay_t<decltype(member)>;
        if (each != file) return;
        if constexpr (kIsRecordVector<Member>) {
            member.resize(count, typename Member::value_type{});
            resized = true;
        } else {
            resized = count == 1;
        }
    });
    return resized;
}

void WorldFiles::WriteTo(const std::string& dir) const {
    for (const DataFile file : kWorldSet)
        WriteBytes(PathIn(dir, file), RecordSizeOf(file), WorldFileBytes(*this, file));
}

WorldFiles WorldFiles::ReadFrom(const std::string& dir) {
    WorldFiles w;
    ForEachWorldFile(w, [&](DataFile file, auto& member) {
        using Member = std::decay_t<decltype(member)>;
        if constexpr (kIsRecordVector<Member>) {
            member = ReadRecords<typename Member::value_type>(PathIn(dir, file));
        } else {
            member = ReadSingleRecord<Member>(PathIn(dir, file));
        }
    });
    return w;
}

}  // namespace vartomel

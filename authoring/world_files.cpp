#include "authoring/world_files.hpp"

#include <algorithm>
#include <cstring>

#include "platform/record_file.hpp"

namespace vartomel {

namespace {

template <typename Record>
void WriteRecords(const std::string& path, const Record* records, std::size_t count) {
    RecordFile file(path);
    file.Create(static_cast<std::uint32_t>(sizeof(Record)));
    file.WriteBlock(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(records),
                                                  sizeof(Record) * count));
    file.Close();
}

template <typename Record>
void WriteRecords(const std::string& path, const std::vector<Record>& records) {
    WriteRecords(path, records.data(), records.size());
}

}  // namespace

void SetText(std::uint8_t* field, std::size_t size, std::string_view text) {
    std::memset(field, 0, size);
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
}

TextBlock MakeTextBlock(std::string_view text) {
    TextBlock block{};
    SetText(block.data(), block.size(), text);
    return block;
}

void SetTextRecord(std::vector<TextBlock>& file, std::size_t record, std::string_view text) {
    // Grows only, so later records survive a write to an earlier one. Setting record 4 of a file
    // with 2 records makes 5, with records 2 and 3 all zero.
    if (file.size() <= record) file.resize(record + 1, TextBlock{});
    file[record] = MakeTextBlock(text);
}

WorldFiles::WorldFiles() { hero.location = 1; }

LocationRecord& WorldFiles::Location(int number) {
    const auto n = static_cast<std::size_t>(std::max(number, 1));
    while (locations.size() < n) {
        locations.push_back(LocationRecord{});
        locations.back().number = static_cast<std::int16_t>(locations.size());
    }
    return locations[n - 1];
}

void WorldFiles::Item(int number, std::string_view name, bool takeable) {
    const std::size_t index = ItemIndex(number, "name");
    items.names[index].Set(name);
    items.takeable[index] = takeable ? 1 : 0;
}

CreatureRecord& WorldFiles::AddCreature(std::string_view name, int location, std::string_view text) {
    CreatureRecord creature{};
    SetText(creature.text, sizeof creature.text, text);
    const std::size_t n = std::min<std::size_t>(name.size(), sizeof creature.nameCharacters);
    creature.nameLength = static_cast<std::uint8_t>(n);
    std::memcpy(creature.nameCharacters, name.data(), n);
    creature.location = static_cast<std::int16_t>(location);
    creatures.push_back(creature);
    return creatures.back();
}

void WorldFiles::Intro(std::string_view text) { other.intro = MakeTextBlock(text); }
void WorldFiles::Ending(std::string_view text) { other.ending = MakeTextBlock(text); }

void WorldFiles::WriteTo(const std::string& dir) const {
    WriteRecords(dir + "lokace.dta", locations);
    WriteRecords(dir + "geroj.dta", &hero, 1);
    WriteRecords(dir + "pred.dta", &items, 1);
    WriteRecords(dir + "pouzij.dta", pouzij);
    WriteRecords(dir + "proz.dta", proz);
    WriteRecords(dir + "seber.dta", seber);
    WriteRecords(dir + "deads.dta", deads);
    WriteRecords(dir + "zvlpro.dta", zvlpro);
    WriteRecords(dir + "zvlpou.dta", zvlpou);
    WriteRecords(dir + "hlemzy.dta", creatures);
    WriteRecords(dir + "deaditem.dta", deaditem);
    WriteRecords(dir + "other.dta", &other, 1);
    WriteRecords(dir + "nogou.dta", nogou);
}

}  // namespace vartomel

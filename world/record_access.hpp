#pragma once
// Reading and writing one record by a number taken from the world. The
// number is checked before it is used: a negative record is a range check
// error; a record beyond the end of its file is a read error when read and a
// range check error when written (a write must never grow the file). Each
// names the file, the record and what the number was.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/record_file.hpp"

namespace vartomel {

void ReadRecordAt(RecordFile& file, std::int64_t record, std::span<std::uint8_t> buffer,
                  std::string_view what);
void WriteRecordAt(RecordFile& file, std::int64_t record, std::span<const std::uint8_t> buffer,
                   std::string_view what);

template <typename Record>
void ReadRecordAt(RecordFile& file, std::int64_t record, Record& buffer, std::string_view what) {
    ReadRecordAt(file, record,
                 std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&buffer), sizeof(Record)),
                 what);
}

template <typename Record>
void WriteRecordAt(RecordFile& file, std::int64_t record, const Record& buffer,
                   std::string_view what) {
    WriteRecordAt(file, record,
                  std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&buffer),
                                                sizeof(Record)),
                  what);
}

}  // namespace vartomel

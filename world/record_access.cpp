/*
 * Checks a record number against the file's current size, then seeks and transfers one block. The
 * checks come before the seek, so a rejected number leaves both the buffer and the file's contents
 * untouched.
 */
#include "world/record_access.hpp"

#include <string>

#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

std::string Describe(std::int64_t record, std::string_view what) {
    return "record " + std::to_string(record) + " (" + std::string(what) + ")";
}

}  // namespace

void ReadRecordAt(RecordFile& file, std::int64_t record, std::span<std::uint8_t> buffer,
                  std::string_view what) {
    // Tested before the cast below, which would turn -1 into a huge unsigned number and report it
    // as past the end instead.
    if (record < 0)
        throw RuntimeError(kRangeCheckError, "seek", file.Path(), Describe(record, what));
    // Records count from 0: in a file of 3, record 2 is the last and 3 throws.
    if (static_cast<std::uint64_t>(record) >= file.SizeInRecords())
        throw RuntimeError(kDiskReadError, "read", file.Path(),
                           Describe(record, what) + " is beyond the end of the file");
    file.SeekRecord(static_cast<std::uint64_t>(record));
    file.ReadBlock(buffer);
}

void WriteRecordAt(RecordFile& file, std::int64_t record, std::span<const std::uint8_t> buffer,
                   std::string_view what) {
    if (record < 0)
        throw RuntimeError(kRangeCheckError, "seek", file.Path(), Describe(record, what));
    // A record past the end would grow the file with a hole of zeros.
    if (static_cast<std::uint64_t>(record) >= file.SizeInRecords())
        throw RuntimeError(kRangeCheckError, "write", file.Path(),
                           Describe(record, what) + " is beyond the end of the file");
    file.SeekRecord(static_cast<std::uint64_t>(record));
    file.WriteBlock(buffer);
}

}  // namespace vartomel

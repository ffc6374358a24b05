#pragma once
// Reading the tool's inputs (world.yaml, help.txt, logo.txt, key scripts,
// the files of a world) with a bound. Each must be a regular file no larger
// than its limit: a device such as /dev/zero, a FIFO or a folder is refused
// before a byte is read (a FIFO is opened without waiting for a writer), and
// a file larger than its limit is refused by its size; the reading itself
// stops one byte past the limit, so a file that grows meanwhile costs no more
// memory than that.
//
// The limits are set above what any valid input can hold:
// - a plain world file: the most records a 16-bit record number reaches
//   (32767) times the file's record size;
// - a packed world file: its plain file's limit; the zero-run table: one
//   run record for each two bytes and each 64000-byte block of every file;
// - help.txt, logo.txt, help.txt and logo.kpf of a world: 1 MiB, against the
//   20000 bytes a logo holds at most (60000 in three-byte UTF-8) and the 38
//   lines of 76 characters of a help screen;
// - a key script: 16 MiB; a run answers at most a million key waits (the
//   headless player's bound), which no script of a million short lines and
//   comments reaches;
// - world.yaml: 128 MiB. A source may repeat a text any number of times, so
//   no size is strictly too large; this one holds every location a world can
//   number (32767) with a full 1999-byte description in two-byte characters,
//   and is more than 20000 times the demo world's source.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "packing/data_file_table.hpp"

namespace vartomel {

inline constexpr std::uintmax_t kMostRecordsInAFile = 32767;
inline constexpr std::uintmax_t kMostWorldSourceBytes = std::uintmax_t{128} << 20;
inline constexpr std::uintmax_t kMostScreenTextBytes = std::uintmax_t{1} << 20;
inline constexpr std::uintmax_t kMostKeyScriptBytes = std::uintmax_t{16} << 20;

constexpr std::uintmax_t MostBytesOf(DataFile file) {
    return kMostRecordsInAFile * RecordSizeOf(file);
}

// A world's zero-run table: a file's runs are split at every 64000-byte
// block and no two touch within one, so a file has at most one run for each
// two of its bytes and each block, and an end record.
constexpr std::uintmax_t MostWorldRunTableBytes() {
    std::uintmax_t records = 0;
    for (const DataFile file : kWorldSet)
        records += MostBytesOf(file) / 2 + MostBytesOf(file) / 64000 + 2;
    return records * 9;
}
inline constexpr std::uintmax_t kMostWorldRunTableBytes = MostWorldRunTableBytes();

// An input the tool will not read: not a regular file, too large, or
// unreadable. what() is "PATH: reason", for a usage error.
class InputRefused : public std::runtime_error {
  public:
    InputRefused(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// The bytes of the file at path. A file that does not exist (nor its folder)
// is a RuntimeError with number 2 or 3, so that callers tell a missing
// optional file from a refused one; every other failure is InputRefused.
std::string ReadInputFile(const std::string& path, std::uintmax_t mostBytes);

// The same checks without the reading, for a file that other code reads
// (the packing's record files): returns the file's size.
std::uintmax_t RequireInputFile(const std::string& path, std::uintmax_t mostBytes);

}  // namespace vartomel

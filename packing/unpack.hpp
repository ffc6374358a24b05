#pragma once
// The decoder: rebuilds a plain file from its packed file (its non-zero
// bytes, in order) and its run records in the set's zero-run table.
//
// The walk takes the file's records one by one: the packed bytes up to each
// run's start, then the run's zeros, and at the end record the packed bytes
// up to the plain size. Every number is checked before it is used, so a
// damaged table or packed file ends in a RuntimeError naming the file, never
// in a read or write outside a buffer or in a loop without end:
//   100 (disk read error)   the table ends before the file's end record, or
//                           the packed file ends before the table's last byte
//   201 (range check error) a run that starts before the bytes already
//                           produced, a length of 0 or below, an end flag
//                           other than 0 or 1, an end record with a length,
//                           a run that ends beyond 2^31 - 1, or packed bytes
//                           left over after the end record
// A consistent table always gives back exactly the file that was packed.

#include <cstdint>
#include <optional>
#include <string>

#include "packing/byte_stream.hpp"
#include "packing/packing_state.hpp"
#include "packing/zero_run_table.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

// Decodes one file: adds 1 to runIndex and reads the records from there,
// leaving runIndex on the file's end record and currentRun holding it.
void DecodeZeroRuns(ByteSource& table, ByteSource& packed, ByteSink& plain,
                    ZeroRunRecord& currentRun, std::int32_t& runIndex);

// A set's zero-run table, shared by the unpacking of the set's files: it is
// opened when the first of them needs it (it must exist) and read from then
// on, and its size is taken then, once.
class SetTable {
  public:
    explicit SetTable(std::string path) : file_(std::move(path)) {}
    ByteSource& Source();
    void Close();

  private:
    RecordFile file_;
    std::optional<FileByteSource> source_;
};

// Unpacks packedPath into plainPath with the table of the given set and that
// set's run index. The plain file is created (or emptied) first, then the
// packed file and the table (which must exist) are opened; so a missing
// packed file leaves an empty plain file behind.
void UnpackFile(PackingState& state, const std::string& packedPath, const std::string& plainPath,
                const std::string& tablePath, FileSet set);
// The same with the set's table, for unpacking the files of a set in turn,
// and the plain file's zeros written or left as holes.
void UnpackFile(PackingState& state, const std::string& packedPath, const std::string& plainPath,
                SetTable& table, FileSet set, ZeroBytes zeros = ZeroBytes::kWritten);

}  // namespace vartomel

#pragma once
// The encoder: turns a plain file into its packed file (the plain bytes that
// are not zero, in order) and appends the file's run records and its end
// record to the set's zero-run table. Zero runs are split at every
// 64000-byte block of the plain file, so a run that crosses a block edge
// becomes two touching records, the second starting at the edge:
//   41 00 00 42 43 00  ->  packed 41 42 43, records (1,2,0) (5,1,0) (6,0,1)
//   64001 zero bytes   ->  packed nothing, records (0,64000,0) (64000,1,0) (64001,0,1)

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "packing/packing_state.hpp"

namespace vartomel {

// The encoding itself, fed the plain bytes in order in pieces of any size;
// the result does not depend on how the bytes are cut into pieces.
class ZeroRunEncoder {
  public:
    // plainName is the file that a failure names.
    explicit ZeroRunEncoder(std::string plainName) : plainName_(std::move(plainName)) {}

    // Appends the pieces' non-zero bytes to packed and the 9-byte records of
    // the runs that they complete to table. A plain file of more than
    // 2^31 - 1 bytes is a RuntimeError 201.
    void Feed(std::span<const std::uint8_t> plain, std::vector<std::uint8_t>& packed,
              std::vector<std::uint8_t>& table);
    // Appends the run still open, if any, and the end record; returns the end record.
    ZeroRunRecord Finish(std::vector<std::uint8_t>& table);

  private:
    void CloseRun(std::vector<std::uint8_t>& table);

    std::string plainName_;
    std::int64_t position_ = 0;
    std::int64_t runStart_ = 0;
    std::int64_t runLength_ = 0;
};

// Packs plainPath (which must exist) into packedPath (created, or emptied)
// and appends its records to the table at tablePath (which must exist).
// CurrentRun is left holding the end record.
void PackFile(PackingState& state, const std::string& plainPath, const std::string& packedPath,
              const std::string& tablePath);

}  // namespace vartomel

#pragma once
// What the packer and the unpacker keep between calls: the record they hold
// in memory and, for each file set, the index of the table record that the
// last unpacked file ended on. A set is unpacked as a row of UnpackFile calls
// in the set's fixed order after its index has been set to -1; each call
// starts one record further on and leaves the index on the end record of its
// file, so nothing else may touch the index in between.

#include <cstdint>
#include <optional>

#include "packing/data_file_table.hpp"
#include "packing/world_fingerprint.hpp"
#include "packing/zero_run_table.hpp"

namespace vartomel {

struct PackingState {
    ZeroRunRecord CurrentRun;
    std::int32_t WorldRunIndex = -1;
    std::int32_t SaveRunIndex = -1;
    // The fingerprint of the packed world in the data directory, taken when
    // the world is unpacked (or when a save set first needs it).
    std::optional<WorldFingerprint> worldFingerprint;

    // The run index of the world set or of the save set.
    std::int32_t& RunIndex(FileSet set) {
        return set == FileSet::kWorld ? WorldRunIndex : SaveRunIndex;
    }
};

}  // namespace vartomel

#pragma once
// The memory the solver reports: the process's peak resident set, as the
// kernel counts it (what /usr/bin/time and a memory limit see). A count of
// the search's own tables would leave out what it cannot see: the
// allocator's share of every block, the spare capacity of growing tables,
// the games' in-memory files and screens on every thread, the libraries.

#include <cstddef>

namespace vartomel {

// The most memory the process has held resident so far, in bytes.
std::size_t PeakResidentBytes();

}  // namespace vartomel

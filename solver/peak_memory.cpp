#include "solver/peak_memory.hpp"

#include <sys/resource.h>

namespace vartomel {

std::size_t PeakResidentBytes() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0) return 0;
    // Linux counts it in KiB.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

}  // namespace vartomel

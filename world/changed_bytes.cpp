#include "world/changed_bytes.hpp"

#include <algorithm>
#include <cstring>

namespace vartomel {

namespace {

// Equal bytes fewer than a run costs to note are taken into the run before them.
constexpr std::size_t kShortestGap = sizeof(std::uint32_t) * 2;
// Equal bytes are looked for in blocks of this many.
constexpr std::size_t kBlock = 64;

}  // namespace

ChangedBytes ChangedBytes::Between(std::span<const std::uint8_t> before,
                                   std::span<const std::uint8_t> after) {
    ChangedBytes changes;
    const std::size_t size = std::min(before.size(), after.size());
    std::size_t at = 0;
    while (at < size) {
        // Equal bytes are passed over a block at a time.
        while (at + kBlock <= size && std::memcmp(&before[at], &after[at], kBlock) == 0)
            at += kBlock;
        // The blocks may have run to the very end.
        if (at == size) break;
        if (before[at] == after[at]) {
            ++at;
            continue;
        }
        // The run goes on until kShortestGap equal bytes follow it.
        std::size_t end = at + 1;
        for (std::size_t next = end; next < size && next < end + kShortestGap; ++next)
            if (before[next] != after[next]) end = next + 1;
        changes.runs_.push_back(
            {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at)});
        changes.old_.insert(changes.old_.end(), before.begin() + static_cast<std::ptrdiff_t>(at),
                            before.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    changes.runs_.shrink_to_fit();
    changes.old_.shrink_to_fit();
    return changes;
}

void ChangedBytes::PutBack(std::span<std::uint8_t> record) const {
    std::size_t from = 0;
    for (const Run& run : runs_) {
        // Every run lies inside a record of the size it was taken from.
        if (std::size_t{run.offset} + run.length <= record.size())
            std::copy_n(old_.begin() + static_cast<std::ptrdiff_t>(from), run.length,
                        record.begin() + run.offset);
        from += run.length;
    }
}

std::size_t ChangedBytes::HeldBytes() const {
    return sizeof(ChangedBytes) + runs_.capacity() * sizeof(Run) + old_.capacity();
}

}  // namespace vartomel

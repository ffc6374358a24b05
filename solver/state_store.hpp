#pragma once
// The positions the solver has seen, each stored once. A position is made of
// parts (the hero, the item stages, the creature file, the location in
// memory, and every record of the location file); each distinct part's bytes
// are kept once in a pool and a position is the list of its parts' numbers,
// so two positions that differ in one location share everything else.

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vartomel {

// 64-bit hash of bytes, fast on whole records.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes);

class PartPool {
  public:
    // The number of these bytes, new or already pooled.
    std::uint32_t Intern(std::span<const std::uint8_t> bytes) {
        return Intern(bytes, HashBytes(bytes));
    }
    // The same, with the bytes' HashBytes taken already (by a worker's thread).
    std::uint32_t Intern(std::span<const std::uint8_t> bytes, std::uint64_t hash);
    std::span<const std::uint8_t> Bytes(std::uint32_t part) const { return parts_[part]; }
    std::size_t Count() const { return parts_.size(); }

  private:
    std::vector<std::vector<std::uint8_t>> parts_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
};

// The positions, each a row of part numbers of the same width, of which the
// first keyWidth tell positions apart: the others ride along with the first
// row stored for the position.
class StateTable {
  public:
    StateTable(std::size_t width, std::size_t keyWidth)
        : width_(width), keyWidth_(std::min(keyWidth, width)) {}
    // The position's number and whether it is new.
    std::pair<std::uint32_t, bool> Insert(std::span<const std::uint32_t> row);
    std::span<const std::uint32_t> Row(std::uint32_t state) const {
        return {rows_.data() + state * width_, width_};
    }
    std::size_t Count() const { return hashes_.size(); }
    std::size_t Width() const { return width_; }

  private:
    std::size_t width_, keyWidth_;
    std::vector<std::uint32_t> rows_;
    std::vector<std::uint64_t> hashes_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
};

}  // namespace vartomel

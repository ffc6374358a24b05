#pragma once
// The positions the solver has seen, each stored once. A position is made of
// parts (the hero, the item stages, the creature file, the location in
// memory, and every record of the location file); each distinct part's bytes
// are kept once in a pool and a position is the list of its parts' numbers,
// so two positions that differ in one location share everything else.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vartomel {

// 64-bit hash of bytes, fast on whole records.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes);
std::uint64_t HashParts(std::span<const std::uint32_t> parts);

inline constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

class PartPool {
  public:
    // The number of these bytes, new or already pooled.
    std::uint32_t Intern(std::span<const std::uint8_t> bytes) {
        return Intern(bytes, HashBytes(bytes));
    }
    // The same, with the bytes' HashBytes taken already (by a worker's thread).
    std::uint32_t Intern(std::span<const std::uint8_t> bytes, std::uint64_t hash);
    // The number of these bytes if pooled already; kNotFound else. Only reads:
    // threads may look up side by side while nothing is interned.
    std::uint32_t Find(std::span<const std::uint8_t> bytes, std::uint64_t hash) const;
    std::span<const std::uint8_t> Bytes(std::uint32_t part) const { return parts_[part]; }
    std::size_t Count() const { return parts_.size(); }

  private:
    std::vector<std::vector<std::uint8_t>> parts_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
};

// The positions, each told apart by a key of part numbers of the same width,
// and held as the row of part numbers (of another width) that the first way
// to it found: what the key leaves out rides along with that row.
class StateTable {
  public:
    StateTable(std::size_t width, std::size_t keyWidth) : width_(width), keyWidth_(keyWidth) {}
    // The position's number and whether it is new; hash is HashParts(key).
    std::pair<std::uint32_t, bool> Insert(std::span<const std::uint32_t> key, std::uint64_t hash,
                                          std::span<const std::uint32_t> row);
    // The position of the key, or kNotFound. Only reads: threads may look up
    // side by side while nothing is inserted.
    std::uint32_t Find(std::span<const std::uint32_t> key, std::uint64_t hash) const;
    std::span<const std::uint32_t> Row(std::uint32_t state) const {
        return {rows_.data() + std::size_t{state} * width_, width_};
    }
    std::span<const std::uint32_t> Key(std::uint32_t state) const {
        return {keys_.data() + std::size_t{state} * keyWidth_, keyWidth_};
    }
    std::size_t Count() const { return hashes_.size(); }
    std::size_t Width() const { return width_; }
    std::size_t KeyWidth() const { return keyWidth_; }

  private:
    void Grow();

    std::size_t width_, keyWidth_;
    std::vector<std::uint32_t> rows_, keys_;
    std::vector<std::uint64_t> hashes_;
    // Open addressing: position + 1, 0 for an empty slot; never more than half full.
    std::vector<std::uint32_t> slots_;
};

}  // namespace vartomel

#include "solver/state_store.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vartomel {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash ^= word * kMultiplier;
    hash = (hash << 31) | (hash >> 33);
    return hash * 0xC2B2AE3D27D4EB4FULL;
}

}  // namespace

std::uint64_t HashBytes(std::span<const std::uint8_t> bytes) {
    // The length seeds the hash because the tail is padded with zeros: {1} and {1, 0} give the
    // same last word and differ only by this seed.
    std::uint64_t hash = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = Mix(hash, word);
    }
    std::uint64_t last = 0;
    if (i < bytes.size()) std::memcpy(&last, bytes.data() + i, bytes.size() - i);
    return Mix(hash, last);
}

std::uint64_t HashParts(std::span<const std::uint32_t> parts) {
    return HashBytes({reinterpret_cast<const std::uint8_t*>(parts.data()), parts.size_bytes()});
}

std::uint32_t PartPool::Find(std::span<const std::uint8_t> bytes, std::uint64_t hash) const {
    const auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (std::equal(std::begin(parts_[it->second]), std::end(parts_[it->second]),
                       std::begin(bytes), std::end(bytes)))
            return it->second;
    return kNotFound;
}

std::uint32_t PartPool::Intern(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
    const auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (std::equal(parts_[it->second].begin(), parts_[it->second].end(), bytes.begin(),
                       bytes.end()))
            return it->second;
    const auto part = static_cast<std::uint32_t>(parts_.size());
    parts_.emplace_back(bytes.begin(), bytes.end());
    byHash_.emplace(hash, part);
    return part;
}

std::uint32_t StateTable::Find(std::span<const std::uint32_t> key, std::uint64_t hash) const {
    if (slots_.empty()) return kNotFound;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) return kNotFound;
        const std::uint32_t state = slot - 1;
        if (hashes_[state] == hash && std::equal(std::begin(Key(state)), std::end(Key(state)),
                                                 std::begin(key), std::end(key)))
            return state;
    }
}

void StateTable::Grow() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(slots_.size() * 2, 1024), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t state = 0; state < hashes_.size(); ++state) {
        std::size_t at = hashes_[state] & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = state + 1;
    }
    slots_ = std::move(slots);
}

std::pair<std::uint32_t, bool> StateTable::Insert(std::span<const std::uint32_t> key,
                                                  std::uint64_t hash,
                                                  std::span<const std::uint32_t> row) {
    if (const std::uint32_t found = Find(key, hash); found != kNotFound) return {found, false};
    if ((hashes_.size() + 1) * 2 > slots_.size()) Grow();
    const auto state = static_cast<std::uint32_t>(hashes_.size());
    rows_.insert(rows_.end(), row.begin(), row.end());
    keys_.insert(keys_.end(), key.begin(), key.end());
    hashes_.push_back(hash);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = state + 1;
    return {state, true};
}

}  // namespace vartomel

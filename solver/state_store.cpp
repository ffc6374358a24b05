#include "solver/state_store.hpp"

#include <algorithm>
#include <cstring>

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

std::pair<std::uint32_t, bool> StateTable::Insert(std::span<const std::uint32_t> row) {
    const std::span<const std::uint32_t> key = row.first(keyWidth_);
    const std::uint64_t hash =
        HashBytes({reinterpret_cast<const std::uint8_t*>(key.data()), key.size_bytes()});
    const auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (std::equal(key.begin(), key.end(), Row(it->second).begin())) return {it->second, false};
    const auto state = static_cast<std::uint32_t>(hashes_.size());
    rows_.insert(rows_.end(), row.begin(), row.end());
    hashes_.push_back(hash);
    byHash_.emplace(hash, state);
    return {state, true};
}

}  // namespace vartomel

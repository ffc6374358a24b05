#include "solver/command_cache.hpp"

#include <algorithm>

#include "solver/search_worker.hpp"

namespace vartomel {

namespace {

// The slots of the cache's key, in the order of CacheNote::key.
std::array<std::size_t, 4> KeySlots(std::size_t playedSlot) {
    return {kHeroPart, kStagesPart, playedSlot, kCurrentPart};
}

}  // namespace

// A table that starts small, for the many small worlds searched in a moment.
constexpr std::size_t kFirstBuckets = 256;

CommandCache::CommandCache(std::size_t playedSlot, std::size_t mostResults)
    : playedSlot_(playedSlot),
      mostBuckets_(std::max(mostResults / kWays, kFirstBuckets)),
      slots_(kFirstBuckets * kWays),
      victims_(kFirstBuckets) {}

std::uint64_t CommandCache::Hash(const Key& key) {
    std::uint64_t hash = (std::uint64_t{key.member} << 32) | key.line;
    for (const std::uint32_t part : key.parts) hash = (hash ^ part) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
}

void CommandCache::Put(const Entry& entry) {
    const auto bucket = static_cast<std::size_t>(Hash(entry.key) & (victims_.size() - 1));
    const std::span<Entry> ways(slots_.data() + bucket * kWays, kWays);
    const auto same = std::find_if(ways.begin(), ways.end(), [&](const Entry& way) {
        return way.key == entry.key && way.reads.slot == entry.reads.slot &&
               way.reads.part == entry.reads.part;
    });
    if (same != ways.end()) {
        *same = entry;
        return;
    }
    const auto empty = std::find_if(ways.begin(), ways.end(),
                                    [](const Entry& way) { return way.key.line == kNoCacheSlot; });
    if (empty != ways.end()) {
        *empty = entry;
        ++held_;
        return;
    }
    // Full: the ways take turns to give their place up.
    ways[victims_[bucket]++ % kWays] = entry;
}

void CommandCache::Grow() {
    std::vector<Entry> old(slots_.size() * 2);
    old.swap(slots_);
    victims_.assign(victims_.size() * 2, 0);
    held_ = 0;
    for (const Entry& entry : old)
        if (entry.key.line != kNoCacheSlot) Put(entry);
}

std::optional<CacheNote> CommandCache::Note(std::span<const std::uint32_t> row, const Step& step,
                                            std::span<const std::size_t> readSlots,
                                            std::uint32_t member) const {
    if (step.outcome.end != CommandEnd::kGoesOn && step.outcome.end != CommandEnd::kDeath)
        return std::nullopt;
    const std::size_t played = playedSlot_;
    if (row.size() != played + 1 || step.row.size() != row.size()) return std::nullopt;
    const std::array<std::size_t, 4> keySlots = KeySlots(played);
    // The step's row is the row with the key's parts and the hero's record
    // replaced, or the command did more than the cache can give again.
    for (std::size_t slot = 0; slot < row.size(); ++slot)
        if (step.row[slot] != row[slot] && slot != step.overlay &&
            std::find(keySlots.begin(), keySlots.end(), slot) == keySlots.end())
            return std::nullopt;
    CacheNote note;
    for (std::size_t k = 0; k < keySlots.size(); ++k) note.key[k] = row[keySlots[k]];
    note.member = member;
    std::size_t count = 0;
    const auto read = [&](std::size_t slot) {
        if (slot >= row.size()) return false;
        const auto held = note.reads.slot.begin() + static_cast<std::ptrdiff_t>(count);
        if (std::find(note.reads.slot.begin(), held, slot) != held) return true;
        if (count == kMostReadSlots) return false;
        note.reads.slot[count] = static_cast<std::uint32_t>(slot);
        note.reads.part[count] = row[slot];
        ++count;
        return true;
    };
    for (const std::size_t slot : readSlots)
        if (!read(slot)) return std::nullopt;
    // What the row took for the location in memory depends on the record of
    // the hero's place as the row held it (Capture).
    if (step.overlay != kNoPart && !read(step.overlay)) return std::nullopt;
    return note;
}

CommandCache::Key CommandCache::KeyOf(std::uint32_t line, std::uint32_t member,
                                      std::span<const std::uint32_t> row) const {
    const std::array<std::size_t, 4> keySlots = KeySlots(playedSlot_);
    Key key{line, member, {}};
    for (std::size_t k = 0; k < keySlots.size(); ++k) key.parts[k] = row[keySlots[k]];
    return key;
}

CommandCache::Probe CommandCache::Look(std::span<const std::uint32_t> row, const std::string& line,
                                       std::uint32_t member) const {
    const auto id = lineIds_.find(line);
    if (id == lineIds_.end() || row.size() != playedSlot_ + 1) return {};
    const Probe probe{
        id->second, member,
        static_cast<std::size_t>(Hash(KeyOf(id->second, member, row)) & (victims_.size() - 1))};
    const auto* bytes = reinterpret_cast<const char*>(slots_.data() + probe.bucket * kWays);
    for (std::size_t at = 0; at < kWays * sizeof(Entry); at += 64) __builtin_prefetch(bytes + at);
    return probe;
}

bool CommandCache::Replay(const Probe& probe, std::span<const std::uint32_t> row,
                          Step& step) const {
    if (probe.line == kNoCacheSlot) return false;
    const Key key = KeyOf(probe.line, probe.member, row);
    const std::span<const Entry> ways(slots_.data() + probe.bucket * kWays, kWays);
    const auto found = std::find_if(ways.begin(), ways.end(), [&](const Entry& way) {
        if (!(way.key == key)) return false;
        for (std::size_t i = 0; i < kMostReadSlots && way.reads.slot[i] != kNoCacheSlot; ++i)
            if (row[way.reads.slot[i]] != way.reads.part[i]) return false;
        return true;
    });
    if (found == ways.end()) return false;
    const Entry& entry = *found;
    const std::array<std::size_t, 4> keySlots = KeySlots(playedSlot_);
    step.outcome.end = entry.end;
    step.outcome.error.clear();
    if (entry.lastMessage != kNoCacheSlot)
        step.outcome.lastMessage = messages_[entry.lastMessage];
    else
        step.outcome.lastMessage.clear();
    step.row.assign(row.begin(), row.end());
    for (std::size_t k = 0; k < keySlots.size(); ++k) step.row[keySlots[k]] = entry.parts[k];
    step.overlay = entry.overlay == kNoCacheSlot ? kNoPart : entry.overlay;
    if (step.overlay != kNoPart) step.row[step.overlay] = step.row[kCurrentPart];
    step.newParts.clear();
    step.fired.clear();
    return true;
}

bool CommandCache::Replay(std::span<const std::uint32_t> row, Step& step) const {
    return Replay(Look(row, step.line), row, step);
}

void CommandCache::Learn(const CacheNote& note, const Step& step) {
    if (!step.newParts.empty()) return;
    const auto line = lineIds_.emplace(step.line, static_cast<std::uint32_t>(lineIds_.size()));
    Entry entry;
    entry.key = {line.first->second, note.member, note.key};
    entry.reads = note.reads;
    entry.end = step.outcome.end;
    if (!step.outcome.lastMessage.empty()) {
        const auto message = messageIds_.emplace(step.outcome.lastMessage,
                                                 static_cast<std::uint32_t>(messages_.size()));
        if (message.second) messages_.push_back(step.outcome.lastMessage);
        entry.lastMessage = message.first->second;
    }
    const std::array<std::size_t, 4> keySlots = KeySlots(playedSlot_);
    for (std::size_t k = 0; k < keySlots.size(); ++k) entry.parts[k] = step.row[keySlots[k]];
    if (step.overlay != kNoPart) entry.overlay = static_cast<std::uint32_t>(step.overlay);
    if (held_ * 2 > slots_.size() && victims_.size() < mostBuckets_) Grow();
    Put(entry);
}

}  // namespace vartomel

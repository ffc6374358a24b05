#include "solver/zones.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>

#include "commands/command_table.hpp"
#include "screen/toolkit.hpp"
#include "solver/inert_items.hpp"

namespace vartomel {

namespace {

bool Calm(const LocationRecord& record) {
    return std::all_of(std::begin(record.dangers), std::end(record.dangers),
                       [](const DangerEntry& e) { return e.requiredItem.Get() == 0; }) &&
           std::all_of(std::begin(record.barriers), std::end(record.barriers),
                       [](const BarrierEntry& e) { return e.item.Get() == 0; });
}

}  // namespace

Zones::Zones(const WorldFiles& world, bool enabled) : free_(kItemCount, false) {
    const std::size_t records = world.locations.size();
    zoneOf_.assign(records, records);
    freeExits_.assign(records, {0, 0, 0, 0});
    if (!enabled || !ListsNeverFull(world)) return;
    const auto index = [&](int number) {
        return number >= 1 && static_cast<std::size_t>(number) <= records
                   ? static_cast<std::size_t>(number) - 1
                   : records;
    };
    // The templates that can be put over each record.
    std::vector<std::vector<std::size_t>> patterns(records);
    for (const LocationRecord& record : world.locations) {
        for (const auto* list :
             {&record.examineTriggers, &record.useTriggers, &record.takeTriggers})
            for (const TriggerEntry& e : *list) {
                const std::size_t t = index(e.target.Get()), p = index(e.templateLocation.Get());
                if (e.item.Get() == 0 || t == records) continue;
                if (p == records) {
                    patterns[t].push_back(records);  // a damaged entry: nothing is sure
                    continue;
                }
                patterns[t].push_back(p);
            }
    }
    std::vector<bool> calm(records);
    for (std::size_t r = 0; r < records; ++r) {
        calm[r] = Calm(world.locations[r]) &&
                  std::all_of(std::begin(patterns[r]), std::end(patterns[r]), [&](std::size_t p) {
                      return p != records && Calm(world.locations[p]);
                  });
    }
    for (std::size_t r = 0; r < records; ++r)
        for (std::size_t d = 0; d < 4; ++d) {
            const std::int16_t exit = world.locations[r].exits[d].Get();
            const std::size_t to = index(exit);
            if (to == records || !calm[to]) continue;
            const bool kept =
                std::all_of(std::begin(patterns[r]), std::end(patterns[r]), [&](std::size_t p) {
                    return p != records && world.locations[p].exits[d].Get() == exit;
                });
            if (kept) freeExits_[r][d] = exit;
        }
    // Zones: the places reached from each other both ways.
    const auto reach = [&](std::size_t from) {
        std::vector<bool> seen(records, false);
        std::deque<std::size_t> work{from};
        seen[from] = true;
        while (!work.empty()) {
            const std::size_t r = work.front();
            work.pop_front();
            for (const std::int16_t exit : freeExits_[r])
                if (exit != 0 && !seen[index(exit)]) {
                    seen[index(exit)] = true;
                    work.push_back(index(exit));
                }
        }
        return seen;
    };
    std::vector<std::vector<bool>> reaches(records);
    for (std::size_t r = 0; r < records; ++r) reaches[r] = reach(r);
    for (std::size_t r = 0; r < records; ++r) {
        if (zoneOf_[r] != records) continue;
        std::vector<std::int16_t> zone;
        for (std::size_t s = r; s < records; ++s)
            if (reaches[r][s] && reaches[s][r]) {
                zoneOf_[s] = zones_.size();
                zone.push_back(static_cast<std::int16_t>(s + 1));
            }
        any_ = any_ || zone.size() > 1;
        zones_.push_back(std::move(zone));
    }
    for (int item = 1; item <= kItemCount; ++item) {
        const auto i = static_cast<std::size_t>(item - 1);
        free_[i] = !world.items.names[i].Empty() && world.items.takeable[i] == 1 &&
                   world.items.takeKills[i].Get() != 1;
    }
    for (const LocationRecord& record : world.locations)
        for (const TriggerEntry& e : record.takeTriggers)
            if (e.item.Get() >= 1 && e.item.Get() <= kItemCount)
                free_[static_cast<std::size_t>(e.item.Get() - 1)] = false;
}

std::vector<std::int16_t> Zones::ZoneOf(std::int16_t location) const {
    const auto r = static_cast<std::size_t>(location - 1);
    if (location >= 1 && r < zoneOf_.size() && zoneOf_[r] < zones_.size())
        return zones_[zoneOf_[r]];
    return {location};
}

std::vector<std::string> Zones::Walk(std::int16_t from, std::int16_t to) const {
    const std::size_t records = zoneOf_.size();
    std::vector<std::pair<std::size_t, std::size_t>> came(records, {records, 0});
    const auto start = static_cast<std::size_t>(from - 1), goal = static_cast<std::size_t>(to - 1);
    std::deque<std::size_t> work{start};
    came[start] = {start, 0};
    while (!work.empty() && came[goal].first == records) {
        const std::size_t r = work.front();
        work.pop_front();
        for (std::size_t d = 0; d < 4; ++d) {
            const std::int16_t exit = freeExits_[r][d];
            if (exit == 0 || came[static_cast<std::size_t>(exit - 1)].first != records) continue;
            came[static_cast<std::size_t>(exit - 1)] = {r, d};
            work.push_back(static_cast<std::size_t>(exit - 1));
        }
    }
    std::vector<std::string> moves;
    for (std::size_t r = goal; r != start; r = came[r].first)
        moves.push_back(LowerCaseAscii(DirectionLetter(static_cast<int>(came[r].second) + 1)));
    std::reverse(std::begin(moves), std::end(moves));
    return moves;
}

}  // namespace vartomel

#include "compile/world_members.hpp"

#include <cstring>

namespace vartomel {

bool IsWorldLocation(const WorldFiles& world, const std::vector<std::string>& ids, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > world.locations.size()) return false;
    const auto r = static_cast<std::size_t>(number) - 1;
    if (r < ids.size()) return !ids[r].empty();
    // A gap holds its own number and nothing else.
    LocationRecord gap{};
    gap.number = static_cast<std::int16_t>(number);
    return std::memcmp(&gap, &world.locations[r], sizeof gap) != 0;
}

bool IsWorldItem(const WorldFiles& world, const std::vector<std::string>& ids, int number) {
    if (number < 1 || number > kItemCount) return false;
    const auto i = static_cast<std::size_t>(number) - 1;
    if (i < ids.size()) return !ids[i].empty();
    return !world.items.names[i].Empty();
}

}  // namespace vartomel

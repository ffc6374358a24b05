#pragma once
// The names a report gives a world's locations, items and creatures: the
// ids of the source when there is one, else their numbers.

#include <cstddef>
#include <string>
#include <vector>

namespace vartomel {

struct WorldNames {
    // By number - 1 (locations, items) and by record (creatures); may be
    // shorter than the world, or empty.
    std::vector<std::string> locations, items, creatures;
    // Locations marked as templates, by number - 1.
    std::vector<bool> templates;

    std::string Location(int number) const {
        return Named(locations, number - 1, "location ", number);
    }
    std::string Item(int number) const { return Named(items, number - 1, "item ", number); }
    std::string Creature(std::size_t record) const {
        return Named(creatures, static_cast<long>(record), "creature record ",
                     static_cast<long>(record));
    }
    bool IsTemplate(int number) const {
        return number >= 1 && static_cast<std::size_t>(number) <= templates.size() &&
               templates[static_cast<std::size_t>(number - 1)];
    }

  private:
    static std::string Named(const std::vector<std::string>& ids, long index, const char* kind,
                             long number) {
        if (index >= 0 && static_cast<std::size_t>(index) < ids.size() &&
            !ids[static_cast<std::size_t>(index)].empty())
            return ids[static_cast<std::size_t>(index)];
        return kind + std::to_string(number);
    }
};

}  // namespace vartomel

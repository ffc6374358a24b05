#pragma once
// The reveal lists of a location (examine reveals and use reveals): entries
// packed from the front, the first one naming no item ends the list, and a
// list whose first entry names no item (0 or below) is empty.

#include <cstddef>

#include "world/item_table.hpp"
#include "world/packed_list.hpp"

namespace vartomel {

// The list's first entry for item, or nullptr.
template <typename Reveal, std::size_t N>
Reveal* FindReveal(Reveal (&list)[N], ItemNumber item) {
    if (list[0].item.Get() <= 0) return nullptr;
    for (Reveal& reveal : list) {
        if (reveal.item.Get() == 0) break;
        if (reveal.item.Get() == item) return &reveal;
    }
    return nullptr;
}

// Takes a reveal that has done its work out of its list; the later entries move up.
template <typename Reveal, std::size_t N>
void RemoveReveal(Reveal (&list)[N], const Reveal* reveal) {
    PackedList<Reveal, N>(list).RemoveAt(static_cast<std::size_t>(reveal - list) + 1);
}

}  // namespace vartomel

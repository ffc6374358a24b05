#pragma once
// The item lists of the hero and the locations, as the commands change them:
// packed from the front, ended by the first 0, their last slot always 0. A
// full list takes nothing more; nothing is ever written outside a list.

#include <cstddef>

#include "world/item_table.hpp"
#include "world/packed_list.hpp"

namespace vartomel {

// The position (1..N) of item in the list, up to its end; 0 when it is not there.
template <std::size_t N>
std::size_t PositionOf(const Int16LE (&list)[N], ItemNumber item) {
    for (std::size_t k = 1; k <= N && list[k - 1].Get() != 0; ++k)
        if (list[k - 1].Get() == item) return k;
    return 0;
}

template <std::size_t N>
bool Holds(const Int16LE (&list)[N], ItemNumber item) {
    return PositionOf(list, item) != 0;
}

// Whether one more entry fits: the list ends before its last slot, which stays 0.
template <std::size_t N>
bool HasRoom(const Int16LE (&list)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (list[i].Get() == 0) return true;
    return false;
}

// Puts item at the end of the list; false (and nothing changed) when it is full.
template <std::size_t N>
bool AddItem(Int16LE (&list)[N], ItemNumber item) {
    return PackedList<Int16LE, N>(list).Add(Int16LE(item));
}

// Removes the first entry that holds item; the later ones move up. False when
// it is not in the list.
template <std::size_t N>
bool RemoveItem(Int16LE (&list)[N], ItemNumber item) {
    const std::size_t k = PositionOf(list, item);
    if (k == 0) return false;
    PackedList<Int16LE, N>(list).RemoveAt(k);
    return true;
}

}  // namespace vartomel

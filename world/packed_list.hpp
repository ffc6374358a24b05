#pragma once
// The one list shape of every world record: entries packed at the front, the
// first empty entry ends the list. Removing an entry moves every later one a
// place towards the front, up to and including the last slot, whose value
// stays; adding writes the first empty entry but never the last slot, so the
// last slot stays empty and a full list is left as it is.

#include <cstddef>

#include "world/int16le.hpp"
#include "world/name_string.hpp"

namespace vartomel {

inline bool IsEmptyEntry(const Int16LE& entry) {
    return entry.Get() == 0;
}
inline bool IsEmptyEntry(const NameString& entry) {
    return entry.Empty();
}

template <typename Entry, std::size_t N>
class PackedList {
  public:
    static_assert(N >= 1);
    explicit PackedList(Entry (&entries)[N]) : entries_(entries) {}

    static constexpr std::size_t Capacity() { return N; }

    // The number of entries before the first empty one.
    std::size_t Length() const {
        std::size_t n = 0;
        while (n < N && !IsEmptyEntry(entries_[n])) ++n;
        return n;
    }

    // Entry k, counted from 1 (1..N).
    Entry& At(std::size_t k) { return entries_[k - 1]; }
    const Entry& At(std::size_t k) const { return entries_[k - 1]; }

    // Writes entry into the first empty slot before the last one; false when there is none.
    bool Add(const Entry& entry) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (IsEmptyEntry(entries_[i])) {
                entries_[i] = entry;
                return true;
            }
        }
        return false;
    }

    // Removes entry k (1..N): entries k+1..N move up, the last slot keeps its value.
    void RemoveAt(std::size_t k) {
        if (k < 1 || k > N) return;
        for (std::size_t i = k - 1; i + 1 < N; ++i) entries_[i] = entries_[i + 1];
    }

  private:
    Entry (&entries_)[N];
};

}  // namespace vartomel

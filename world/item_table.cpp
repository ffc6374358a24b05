/*
 * Turns an item number into an array index, or throws an error naming file, field and number.
 */
#include "world/item_table.hpp"

#include <string>

#include "platform/runtime_error.hpp"

namespace vartomel {

std::size_t ItemIndex(ItemNumber item, const char* field, DataFile file) {
    // Item 500 gives index 499; 0, the list end, throws too.
    if (item < 1 || item > kItemCount) {
        throw RuntimeError(kRangeCheckError, "index", std::string(NameOf(file)),
                           std::string("record 0, field ") + field + ": item number " +
                               std::to_string(item) + " is outside 1..500");
    }
    return static_cast<std::size_t>(item - 1);
}

}  // namespace vartomel

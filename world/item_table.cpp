#include "world/item_table.hpp"

#include <string>

#include "platform/runtime_error.hpp"

namespace vartomel {

std::size_t ItemIndex(int item, const char* field) {
    if (item < 1 || item > kItemCount) {
        throw RuntimeError(kRangeCheckError, "index", "predh.dta",
                           std::string("record 0, field ") + field + ": item number " +
                               std::to_string(item) + " is outside 1..500");
    }
    return static_cast<std::size_t>(item - 1);
}

}  // namespace vartomel

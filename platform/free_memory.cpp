#include "platform/free_memory.hpp"

#include <malloc.h>

namespace vartomel {

void ReturnFreeMemory() noexcept {
    malloc_trim(0);
}

}  // namespace vartomel

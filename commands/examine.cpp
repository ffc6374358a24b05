#include "commands/examine.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void ExamineObject(Game&, ItemNumber) {}

}  // namespace vartomel

#include "commands/examine.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void ExamineObject(Game&, std::uint16_t) {}

}  // namespace vartomel

#include "screen/help.hpp"

namespace vartomel {

// Not built yet: there is no help to show.
void ShowHelp(Display&) {}

}  // namespace vartomel

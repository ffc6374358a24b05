// libFuzzer target for a saved position: the fixed world (the demo world)
// and a fuzzed save set, packed as it is or plain and packed here (see
// save_set.hpp). The game starts, LOADs it and plays on with a fixed script
// made for the loaded position. A run must end in a normal end or the
// ending, never in a runtime error: a set whose records name what the world
// does not hold is set aside before it is used.

#include "fuzz/save_set.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vartomel::fuzz::PlaySaveSet(data, size);
    return 0;
}

// libFuzzer target for a saved position: the fixed world (the demo world)
// and a fuzzed save set, packed as it is or plain and packed here (see
// save_set.hpp). The game starts, LOADs it and plays on with a fixed script
// made for the loaded position. A run must end in a normal end, the ending,
// or a runtime error 100 or 201 naming the file and the record.

#include "fuzz/save_set.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vartomel::fuzz::PlaySaveSet(data, size);
    return 0;
}

// libFuzzer target for a world in play: the input is the thirteen plain
// world files (see world_play.hpp), played by the headless player with a
// fixed script that uses every command on the world's own items, verbs,
// creatures and exits. A run must end in a normal end, the ending, or a
// runtime error 100 or 201 naming the file and the record.

#include "fuzz/world_play.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vartomel::fuzz::PlayFuzzedWorld(data, size, vartomel::fuzz::ScriptSource::kEveryCommand);
    return 0;
}

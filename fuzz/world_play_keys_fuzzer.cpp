// libFuzzer target for a world in play with a script of the input's own:
// the thirteen plain world files (see world_play.hpp) and, after them, the
// key script the headless player plays (an unreadable script plays
// nothing). A run must end as in world_play_fuzzer.

#include "fuzz/world_play.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vartomel::fuzz::PlayFuzzedWorld(data, size, vartomel::fuzz::ScriptSource::kInput);
    return 0;
}

#pragma once
// Comparing what a world did with what it should do: the transcript an
// author's test (vartomel-world test) and a scenario test (tests/scenarios)
// hold as expected, and where it first parts from what was played.

#include <string>
#include <string_view>

#include "player/headless_player.hpp"

namespace vartomel {

// The transcript as it is compared: what the player saw, then a last line
// "(the ending)" when the hero walked out of the world, or the runtime error
// that ended the run in parentheses.
std::string ComparedTranscript(const HeadlessResult& result);

// Empty when the texts are equal; otherwise the first line where they part:
// "line 7:\n  expected: ...\n  actual:   ..." ("(the end)" past a text's end).
std::string FirstDifference(std::string_view expected, std::string_view actual);

}  // namespace vartomel

#pragma once
// What the two world-in-play targets share: the input split into the
// thirteen plain world files, the world written to a folder of its own as
// the game finds it at start (packed, with data.cfg and a logo), the key
// script that plays every command on it, and the rules a run must keep.
// The world tool's target (world_files_fuzzer.cpp) reads the same input
// and uses the same folder.
//
// The input: thirteen file lengths, four bytes each (little-endian), in the
// order of the world set (lokace.dta, geroj.dta, pred.dta, pouzij.dta,
// proz.dta, seber.dta, deads.dta, zvlpro.dta, zvlpou.dta, hlemzy.dta,
// deaditem.dta, other.dta, nogou.dta), then the files one after another. A
// length that reaches past the input is cut to what is left. What follows
// the last file is the key script, for the target that takes one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vartomel::fuzz {

// The input split into the files of the world set and what follows them.
struct WorldInput {
    std::string_view files[13];
    std::string_view rest;
};
WorldInput SplitWorldInput(const std::uint8_t* data, std::size_t size);

// A folder of this fuzz run's own, in memory where there is /dev/shm,
// emptied: its path, with a separator at the end. It is removed at exit.
const std::string& EmptyScratchFolder();

// Writes a file; a failure aborts the run.
void WriteScratchFile(const std::string& path, std::string_view bytes);

// Where the script comes from.
enum class ScriptSource {
    kEveryCommand,  // the fixed script below, made for the world
    kInput,         // what follows the files
};

// Plays the world of the input; a run that breaks a rule aborts with a
// message (a finding).
void PlayFuzzedWorld(const std::uint8_t* data, std::size_t size, ScriptSource source);

// The fixed script for the world in the given plain files (the world set's
// order, as in the input): look around, scroll the panels, then walk to
// each place the exits reach from the start (a few), and there take,
// examine, use and drop every item lying there or carried, say every verb
// of the place, examine every creature, and walk every exit and back; then
// SAVE, LOAD, F2, F3, F4, a word no one knows, NEWGAME, and the way out of
// the world where one is reached. At most a few hundred lines.
std::string EveryCommandScript(const std::string_view (&files)[13]);

}  // namespace vartomel::fuzz

#pragma once
// What the fuzz targets that play the game share: an input split into files
// behind their lengths, a folder of the run's own, a set of plain files
// packed into it as the game finds them at start (packed, with their
// table), the key script that plays every command on a world, and the
// rules a run must keep. The world-in-play targets and the world tool's
// target (world_files_fuzzer.cpp) read the world input below; the save-set
// target (save_set.hpp) plays a fixed world with a saved position.
//
// The world input: thirteen file lengths, four bytes each (little-endian),
// in the order of the world set (lokace.dta, geroj.dta, pred.dta,
// pouzij.dta, proz.dta, seber.dta, deads.dta, zvlpro.dta, zvlpou.dta,
// hlemzy.dta, deaditem.dta, other.dta, nogou.dta), then the files one after
// another. A length that reaches past the input is cut to what is left.
// What follows the last file is the key script, for the target that takes
// one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packing/data_file_table.hpp"
#include "player/headless_player.hpp"
#include "player/key_script.hpp"

namespace vartomel::fuzz {

// Splits data into as many files as parts has, behind their lengths (four
// bytes each, little-endian, one for each file in order, then the files);
// returns what follows the last file.
std::string_view SplitFiles(const std::uint8_t* data, std::size_t size,
                            std::span<std::string_view> parts);

// The input split into the files of the world set and what follows them.
struct WorldInput {
    std::string_view files[13];
    std::string_view rest;
};
WorldInput SplitWorldInput(const std::uint8_t* data, std::size_t size);

// A folder of this fuzz run's own, in memory where there is /dev/shm,
// emptied: its path, with a separator at the end. It is removed at exit.
const std::string& EmptyScratchFolder();

// A second folder of the run's own, beside that one, never emptied: for
// files a target writes once and keeps. It is removed at exit.
const std::string& KeptScratchFolder();

// Writes a file; a failure aborts the run.
void WriteScratchFile(const std::string& path, std::string_view bytes);

// A message on stderr and an abort: what libFuzzer reports as a finding.
[[noreturn]] void Finding(const std::string& what, const std::string& detail = {});

// Packs the plain files of a set (members' order) into dir with the game's
// encoder, as the game packs them, and writes the set's table.
void WritePackedSet(const std::string& dir, std::span<const DataFile> members,
                    std::span<const std::string_view> files, DataFile table);

// The world as the game finds it at start: the world set packed with its
// table (data.cfg), a logo and a help file.
void WriteWorld(const std::string& dir, const std::string_view (&files)[13]);

// Where the script comes from.
enum class ScriptSource {
    kEveryCommand,  // a fixed script, made for the world
    kInput,         // what follows the files
};

// A script read and cut to the lines a run plays at most; none when it
// cannot be read (a finding for a fixed script, which always can).
std::optional<std::vector<ScriptLine>> ReadScript(const std::string& text, ScriptSource source);

// The runtime errors a run may end with.
enum class AllowedErrors {
    kNamingFileAndRecord,  // 100 or 201 naming a data file and a record (a damaged world)
    kNone,                 // none at all (a fixed world, whatever position it loads)
};

// Plays the game in dir, where its files are written, with a bound on the
// waits for a key; a run that does not end cleanly (a normal end, the
// ending, or a runtime error that `allowed` lets through) is a finding.
// Returns what the run showed.
HeadlessResult PlayChecked(const std::string& dir, const std::vector<ScriptLine>& script,
                           AllowedErrors allowed = AllowedErrors::kNamingFileAndRecord);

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

#pragma once
// What the save-set target and its seed maker share: a fixed world, the
// demo world of the repository compiled once a process, and a saved
// position from the input, which the game loads and plays on.
//
// The input, when it is not empty (an empty one is a game without a saved
// position, whose script saves and loads one of its own):
//   byte 0 / 2 % 3: the set's world fingerprint (datasave.wld): 0 none, as
//     an earlier build wrote a set; 1 the fixed world's; 2 another world's.
//   byte 0 even: the packed save set as it is: five lengths, four bytes
//     each (little-endian), of save.kpf, hlems.kpf, preds.kpf, saveg.kpf
//     and datasave.cfg, then the five files. Whatever they hold, the game
//     unpacks them at start.
//   byte 0 odd: the plain save files: four lengths, of save.dta, hlems.dta,
//     preds.dta and saveg.dta, then the four files, packed here with the
//     game's encoder into the .kpf files and a proper datasave.cfg, so that
//     the game gets past its unpacker to loading what they hold.
// A length that reaches past the input is cut to what is left; what follows
// the last file is not read. Every file is written, an empty one too.
//
// The game must set the set aside at start, whole and unchanged, exactly
// when it cannot be loaded: when it does not decode, when a file does not
// have the size of the world file it saves, when its fingerprint is
// another world's, or when a number of its records names what the world
// does not hold (world/saved_records.hpp); then it must say so and LOAD
// must find no position. No run ends in a runtime error.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "packing/data_file_table.hpp"

namespace vartomel::fuzz {

// The plain files of the fixed world, in the world set's order.
const std::string_view (&FixedWorld())[13];

enum class SaveSetForm { kNone, kPacked, kPlain };
enum class SaveSetWorld { kNone, kFixedWorld, kAnotherWorld };

struct SaveSetInput {
    SaveSetForm form = SaveSetForm::kNone;
    SaveSetWorld world = SaveSetWorld::kNone;
    // The packed or the plain files, in the save set's order.
    std::array<std::string_view, kSaveSet.size()> files;
    std::string_view table;  // the packed form's datasave.cfg
};
SaveSetInput SplitSaveSetInput(const std::uint8_t* data, std::size_t size);

// An input holding the save set of the given form (the table only for the
// packed one), as SplitSaveSetInput reads it.
std::string SaveSetInputBytes(SaveSetForm form,
                              const std::array<std::string, kSaveSet.size()>& files,
                              std::string_view table = {},
                              SaveSetWorld world = SaveSetWorld::kFixedWorld);

// The plain files a packed save set unpacks to, decoded as the game decodes
// them; none when the game refuses them.
std::optional<std::array<std::string, kSaveSet.size()>> DecodeSaveSet(
    const std::array<std::string_view, kSaveSet.size()>& packed, std::string_view table);

// Plays the fixed world with the saved position of the input: LOAD, then
// the fixed script of world_play.hpp made for the loaded position (its
// locations, hero, items and creatures in place of the world's), whose
// SAVE, LOAD, F3 and NEWGAME come at its end. A run that breaks a rule is a
// finding.
void PlaySaveSet(const std::uint8_t* data, std::size_t size);

}  // namespace vartomel::fuzz

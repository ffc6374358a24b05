#pragma once
// The checker: every rule the engine relies on and does not check itself,
// run over a world's files. For a packed or plain world each message names
// the file, the location, item or record and the field; for a source it is
// placed at the line and column where the value was written.
//
// Errors: list capacities, name lengths, text sizes, staged texts within
// their groups, exits, trigger targets and templates and each location's
// own number naming existing locations (and no exit leading into a
// template), item numbers within 1..500 (the range rules of the numbers are
// world/record_numbers.hpp, which the game's check of a saved position
// shares), death and refusal texts naming records of their files, creatures
// named in a location lying there and lying next to the other creatures of
// their location, the help text within 38 lines of 76 characters, the logo
// within 20000 bytes, each engine text within the room the screen has for
// it (and a world's texts.txt of the form the game reads). Warnings:
// closing lines beyond the 25 lines of 80 characters the game shows,
// locations nothing can reach, items that never come into play, no way out
// of the world, items whose text records are missing, templates no trigger
// uses; and what a player would meet: an item lying in two places (or lying
// and carried), a creature its location's description never names, a verb
// or name with a capital letter beyond ASCII that typing in small letters
// cannot match, an item a danger, use trigger or barrier names that the
// hero cannot bring there; a text no play can show, a command that shows an
// empty message, a death at the first try a source does not mark sudden, a
// template's creature that stays behind, a creature its place does not
// list, a line wider than the message panel, an empty line of the logo the
// logo screen passes over.

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "compile/world_compiler.hpp"
#include "compile/world_files.hpp"
#include "source/source_messages.hpp"

namespace vartomel {

// Written with named members: {.files = ..., .source = ..., .worldFile = ...}.
struct CheckedWorld {
    const WorldFiles& files;
    // Code page 852, when the world has them; closing.txt as build writes it.
    std::optional<std::string> help{}, logo{}, closing{};
    // A packed or plain world: its folder (ending in a separator) and whether it is packed.
    std::string dir{};
    bool packed = false;
    // A source: what its compilation knows (ids, templates, places), and its files' names.
    const CompiledWorld* source = nullptr;
    std::string worldFile{}, helpFile{}, logoFile{};
    SourcePlace closingAt{};  // where world.yaml gives the closing lines
    // The deaths a source marks sudden: true, meant to come at the first
    // try: the items by number, the dangers by location number and entry
    // (from 0).
    std::set<int> suddenItems{};
    std::set<std::pair<int, std::size_t>> suddenDangers{};
    // The engine texts: a world's texts.txt as it is, or a source's texts.
    std::optional<std::string> texts{};
    const std::array<std::optional<SourceText>, kEngineTextCount>* sourceTexts = nullptr;
};

void CheckWorld(const CheckedWorld& world, MessageLog& log);

// Checks a source that compiled without errors (compiled with its places
// noted), its help and logo with it: what check runs, and build before it
// writes anything.
void CheckSourceWorld(const SourceWorld& source, const CompiledWorld& compiled, MessageLog& log);

}  // namespace vartomel

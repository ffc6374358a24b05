#pragma once
// The player's own words for the engine's commands: full Czech verbs as
// people type them (seber, prozkoumej, jdi na sever, nápověda) and the words
// of the typed line. The dispatcher asks for the engine's words only when a
// line as typed would be refused: the exact rules and the location's own
// verbs always come first, so what works as typed never changes.
//
// A line is read in the engine's words like this, case and diacritics aside
// (code page 852's letter table, platform/cp852_letters.hpp):
//   - a first word that is a row of kPlayerWords (a row of two words takes
//     the first two) is that row's command; "jdi" takes the direction named
//     after it, by a direction's word of the table or the engine's letter;
//   - otherwise a first word that begins with a word of an item verb of the
//     table of commands (SEB, VEZ, PRO, POU, POL, ZAH) is that verb;
//   - the filler words after the verb are passed over, and the next word is
//     the object's name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.hpp"

namespace vartomel {

// A row of the player's words: what the player types (UTF-8, lower case,
// with its diacritics, as the help lists it; two words for a phrase) and the
// command of the table of commands it stands for.
struct PlayerWords {
    std::string_view words;
    CommandKind kind;
    int direction;  // 1..4 for a move; 0 for "jdi", whose direction follows it
};

inline constexpr PlayerWords kPlayerWords[] = {
    {"sever", CommandKind::kMove, 1},       {"jih", CommandKind::kMove, 2},
    {"východ", CommandKind::kMove, 3},      {"západ", CommandKind::kMove, 4},
    {"jdi", CommandKind::kMove, 0},         {"rozhlédni", CommandKind::kLook, 0},
    {"rozhlížet", CommandKind::kLook, 0},   {"rozhlédnout", CommandKind::kLook, 0},
    {"vzít", CommandKind::kTake, 0},        {"podívej", CommandKind::kExamine, 0},
    {"koukni", CommandKind::kExamine, 0},   {"odlož", CommandKind::kDrop, 0},
    {"ulož", CommandKind::kSave, 0},        {"uložit", CommandKind::kSave, 0},
    {"nahraj", CommandKind::kLoad, 0},      {"nahrát", CommandKind::kLoad, 0},
    {"nová hra", CommandKind::kNewGame, 0}, {"nápověda", CommandKind::kHelp, 0},
    {"pomoc", CommandKind::kHelp, 0},       {"konec", CommandKind::kEnd, 0},
};

// Passed over between the verb and the name (rozhlédni se, podívej se na
// lucernu, jdi na sever).
inline constexpr std::string_view kFillerWords[] = {"se", "na", "do", "k", "ke"};

// The row of the table of commands a kind (and for a move its direction)
// is run by: the first such row; none for a location's verbs, which have no
// word, or a move without its direction.
constexpr std::optional<CommandWords> CommandOfKind(CommandKind kind, int direction) {
    for (const CommandWords& row : kCommandTable)
        if (row.kind == kind && !row.verbs[0].empty() &&
            (kind != CommandKind::kMove || row.direction == direction))
            return row;
    return std::nullopt;
}

// Whether a character separates the words of a typed line: a blank or a
// tab; a run of them counts as one, and so do those the line begins with.
constexpr bool SeparatesWords(char c) {
    return c == ' ' || c == '\t';
}

// The word of a typed line that starts at or after `at`, empty when none is
// left, with `at` moved past it; and all the words of a line, in order.
std::string_view NextTypedWord(std::string_view line, std::size_t& at);
std::vector<std::string_view> TypedWords(std::string_view line);

// The line in the engine's words: the verb the table of commands knows and
// the object's name as typed.
struct EngineWords {
    std::string verb;
    std::string objectName;
};

// The engine's words for a line the player typed (code page 852, ASCII
// letters upper-cased as the dispatcher has it), or nothing when its words
// are none of the above.
std::optional<EngineWords> InEngineWords(std::string_view line);

namespace player_words_checks {
constexpr bool EveryRowReachesACommand() {
    for (const PlayerWords& row : kPlayerWords) {
        if (row.kind == CommandKind::kMove && row.direction == 0) continue;
        if (!CommandOfKind(row.kind, row.direction)) return false;
    }
    return true;
}
static_assert(EveryRowReachesACommand());
}  // namespace player_words_checks

}  // namespace vartomel

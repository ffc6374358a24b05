#pragma once
// The commands the player types, one row each, in the order the dispatcher
// tries them: the words that name it, what kind of command it is and, for a
// command that can fire a location's triggers, which list of the location it
// reads. The dispatcher runs the rows; the solver, the line mode and the
// exits' names ask this table instead of spelling a verb again.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/cp852.hpp"

namespace vartomel {

enum class CommandKind {
    kMove,  // to the exit `direction`
    kLook,  // the location again
    kTake,  // the item verbs: the typed name is resolved first
    kExamine,
    kUse,
    kDrop,
    kLocationVerb,  // the location's own verbs: every verb of three or more characters
    kTakeBack,      // the last command that changed the world, taken back
    kSave,
    kLoad,
    kNewGame,
    kHelp,
    kEnd,  // the main loop ends on it
};

// Which list of triggers a command can fire.
enum class TriggerSource {
    kNone,
    kTakeTriggers,        // the location's take triggers, for the item taken
    kExamineTriggers,     // the location's examine triggers, for the item examined
    kUseTriggers,         // the location's use triggers, for the item used
    kArrivalUseTriggers,  // the use triggers of the location moved into, for the
                          // item its first danger asks for
    kLocationVerbItems,   // the use triggers, for the item the location gives its verb
};

struct CommandWords {
    std::array<std::string_view, 3> verbs;  // upper case; none: a location verb
    CommandKind kind;
    int direction;  // 1..4 (north, south, east, west) for a move
    TriggerSource triggers;

    // The word the command is typed with first (its short form for the item verbs).
    constexpr std::string_view Word() const { return verbs[0]; }
    constexpr bool IsItemVerb() const {
        return kind == CommandKind::kTake || kind == CommandKind::kExamine ||
               kind == CommandKind::kUse || kind == CommandKind::kDrop;
    }
    // Whether the row takes `verb` (upper case) by one of its words.
    constexpr bool Names(std::string_view verb) const {
        if (verbs[0].empty()) return verb.size() > 2;
        for (const std::string_view word : verbs)
            if (!word.empty() && word == verb) return true;
        return false;
    }
};

// ZPĚT as the dispatcher gets it: upper-cased in its ASCII letters alone,
// so with Ě as typed, in either case (code page 852).
inline constexpr auto kTakeBackWord = Cp852("ZPĚT");
inline constexpr auto kTakeBackWordSmallE = Cp852("ZPěT");

inline constexpr CommandWords kCommandTable[] = {
    {{"S"}, CommandKind::kMove, 1, TriggerSource::kArrivalUseTriggers},
    {{"J"}, CommandKind::kMove, 2, TriggerSource::kArrivalUseTriggers},
    {{"V"}, CommandKind::kMove, 3, TriggerSource::kArrivalUseTriggers},
    {{"Z"}, CommandKind::kMove, 4, TriggerSource::kArrivalUseTriggers},
    {{"O"}, CommandKind::kLook, 0, TriggerSource::kNone},
    {{"SEB", "VEZ"}, CommandKind::kTake, 0, TriggerSource::kTakeTriggers},
    {{"PRO"}, CommandKind::kExamine, 0, TriggerSource::kExamineTriggers},
    {{"POU"}, CommandKind::kUse, 0, TriggerSource::kUseTriggers},
    {{"POL", "ZAH"}, CommandKind::kDrop, 0, TriggerSource::kNone},
    {{}, CommandKind::kLocationVerb, 0, TriggerSource::kLocationVerbItems},
    // After the location's verbs: a location's own ZPĚT comes first.
    {{kTakeBackWord, kTakeBackWordSmallE, "ZPET"}, CommandKind::kTakeBack, 0, TriggerSource::kNone},
    {{"SAVE"}, CommandKind::kSave, 0, TriggerSource::kNone},
    {{"LOAD"}, CommandKind::kLoad, 0, TriggerSource::kNone},
    {{"NEWGAME"}, CommandKind::kNewGame, 0, TriggerSource::kNone},
    {{"HELP"}, CommandKind::kHelp, 0, TriggerSource::kNone},
    {{"END"}, CommandKind::kEnd, 0, TriggerSource::kNone},
    {{"EXIT"}, CommandKind::kEnd, 0, TriggerSource::kNone},
};

inline constexpr int kDirections = 4;

// The move row of a direction (1..4).
constexpr const CommandWords& MoveCommand(int direction) {
    for (const CommandWords& row : kCommandTable)
        if (row.kind == CommandKind::kMove && row.direction == direction) return row;
    return kCommandTable[0];  // not reached for 1..4: checked below
}

// The letter of a direction (1..4), as it is typed and as the exits panel shows it.
constexpr std::string_view DirectionLetter(int direction) {
    return MoveCommand(direction).Word();
}

// The row that names `verb` (upper case) by one of its words; a location
// verb is not found here, since every long word could be one.
constexpr std::optional<CommandWords> NamedCommand(std::string_view verb) {
    for (const CommandWords& row : kCommandTable)
        if (!row.verbs[0].empty() && row.Names(verb)) return row;
    return std::nullopt;
}

namespace command_table_checks {
constexpr bool EveryDirectionHasOneMove() {
    for (int direction = 1; direction <= kDirections; ++direction) {
        int rows = 0;
        for (const CommandWords& row : kCommandTable)
            if (row.kind == CommandKind::kMove && row.direction == direction) ++rows;
        if (rows != 1) return false;
    }
    return true;
}
static_assert(EveryDirectionHasOneMove());
}  // namespace command_table_checks

}  // namespace vartomel

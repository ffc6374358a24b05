#pragma once
// The key scripts of the headless player: what a player types, one line at a
// time. A line is a command, typed as it stands and ended with Enter, or a
// line of keys written in angle brackets and separated by blanks:
//   <Enter> <Esc> <Backspace> <Tab> <Up> <Down> <Left> <Right> <Home> <End>
//   <PgUp> <PgDn> <Ins> <Del> <F1> ... <F10>
// Blank lines and lines whose first non-blank character is "#" are passed
// over; blanks at the end of a line are dropped, blanks at its start belong
// to the command. A first line "#! from: LOCATION with: ITEM,..." names
// where the game begins (ParseScriptStart). Commands are UTF-8; every
// character must have a code page 852 byte, and the only control character
// is the tab, typed as the Tab key.

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace vartomel {

struct ScriptLine {
    std::size_t lineNumber;      // in the script, from 1
    std::string text;            // as written (UTF-8), for the transcript
    bool namesKeys;              // a line of keys rather than a command
    std::vector<KeyPress> keys;  // what it sends: a command's bytes and Enter, or the keys named
};

// A script that cannot be read, with the line it stops at.
class KeyScriptError : public std::runtime_error {
  public:
    KeyScriptError(std::size_t line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    std::size_t Line() const { return line_; }

  private:
    std::size_t line_;
};

// A key a line of keys can name, with its name as written between the angle
// brackets ("PgUp" for <PgUp>).
struct NamedKey {
    std::string_view name;
    KeyPress key;
};

// Every key a script can name, in the order listed above.
std::span<const NamedKey> NamedKeys();

// Throws KeyScriptError for an unknown key name or a character code page 852 lacks.
std::vector<ScriptLine> ParseKeyScript(std::string_view script);

// Where a script begins its game, as its first line may say:
//   #! from: barn with: lamp,knife
// a location and the items the hero carries, by their ids in the source or
// their numbers; either may be left out. To ParseKeyScript the line is a
// comment like any other.
struct ScriptStart {
    std::string from;                              // empty: the world's start
    std::optional<std::vector<std::string>> with;  // none: what the world's hero carries
    bool Given() const { return !from.empty() || with.has_value(); }
};

// The start the script's first line names; nothing given when it is no
// "#!" line. Throws KeyScriptError for a "#!" line that says anything else.
ScriptStart ParseScriptStart(std::string_view script);

}  // namespace vartomel

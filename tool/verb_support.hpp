#pragma once
// What the verbs of vartomel-world share: folder names (and the one way they
// write a file of bytes, compile/built_world.hpp), the lock that keeps a game out of a folder they
// write, and the counts they report.

#include <ostream>
#include <string>
#include <string_view>

#include "compile/built_world.hpp"
#include "platform/file_lock.hpp"
#include "source/world_source.hpp"

namespace vartomel {

// dir with a trailing separator.
std::string WithSeparator(std::string dir);

// Takes the lock that a game playing in dir holds (vartomel.lock), so that
// no game starts there while a verb writes the folder; a folder that does not
// exist has no game in it. False when a game is playing there: the verb then
// refuses and writes nothing, and err says so: "a game is playing in DIR; end
// it before `doing` there".
bool KeepGamesOut(FileLock& lock, const std::string& dir, std::string_view doing,
                  std::ostream& err);

// "1 location, 2 items, 0 creatures".
std::string WorldCounts(const SourceWorld& source);

}  // namespace vartomel

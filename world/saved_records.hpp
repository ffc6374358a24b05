#pragma once
// The check of a saved position before any of it is used: every number of
// the plain save files (the saved locations, hero, item table and
// creatures) against the plain world files beside them, by the range rules
// of world/record_numbers.hpp, which `vartomel-world check` applies to a
// world. A position that passes loads and plays without a number naming
// what this world does not hold; one that fails, damaged or saved in
// another world, is set aside by the caller.

#include <string>

namespace vartomel {

// What is wrong with the saved position in dataDir (which ends in a path
// separator), or nothing: a save file whose size is not that of the world
// file it saves, or a number that names what the world does not hold (a
// location, an item outside 1..500, a death or refusal text, a staged text,
// an item that has no texts in this world and that its item table does not
// name). The first problem found is said, naming the file, the record and
// the field. A failure to read a file is a RuntimeError.
std::string SavedRecordsProblem(const std::string& dataDir);

}  // namespace vartomel

#pragma once
// pack and unpack of the tool: the 13 plain world files of a folder packed
// into the world set, and back.
//
// Both check their inputs before anything is written: every file must be a
// regular file within its size (source/input_file.hpp), and a plain file
// a whole number of its records. Unpacking writes each plain file under a
// temporary name ("lokace.dta.tmp") and renames it into place only when it is
// complete, so a damaged set never leaves a part of a file behind; the files
// before the damage are whole and new, the ones from it on are as they were.

#include <ostream>
#include <string>

namespace vartomel {

// dir need not end in a separator. Return the tool's exit code: 0 done, 2 a
// refused input (the message on err naming the file). A damaged packed set
// is the unpacking's RuntimeError, thrown on after the cleaning up.
int PackWorldFolder(const std::string& dir, std::ostream& out, std::ostream& err);
int UnpackWorldFolder(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace vartomel

#pragma once
// How decompile tells a source folder it wrote itself from one an author
// wrote or changed, so that it never replaces an author's work unasked.
//
// The world.yaml that decompile writes starts with the line
//   # Written by vartomel-world decompile, fingerprint 0123456789abcdef; ...
// whose fingerprint (64-bit FNV-1a, in hex) is that of the rest of world.yaml
// together with help.txt and logo.txt as decompile wrote them. A folder
// counts as decompile's own when its world.yaml starts with that line and
// the fingerprint still matches (an empty help.txt or logo.txt counting as
// none); a file without the line, or any edit of the
// three files, makes the folder the author's.

#include <optional>
#include <string>
#include <string_view>

namespace vartomel {

// worldYaml with the marker line put in front of it.
std::string MarkedAsDecompiled(std::string_view worldYaml, const std::optional<std::string>& help,
                               const std::optional<std::string>& logo);

// Whether the three files (as read: absent when missing) are as decompile
// wrote them.
bool WrittenByDecompile(const std::optional<std::string>& worldYaml,
                        const std::optional<std::string>& help,
                        const std::optional<std::string>& logo);

}  // namespace vartomel

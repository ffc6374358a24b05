#pragma once
// The manifest of a built world (world.json, packing/shipped_files.hpp): a
// small JSON file that the web page reads before it fetches the world, so
// that it asks only for the files the world has (a world without closing
// lines costs no failed request), names itself and its status bar by the
// world's title, and shows the world in its gallery by the intro and the
// logo:
//   {
//     "title": "Racčí ostrov",
//     "files": ["lokace.kpf", "geroj.kpf", ..., "help.txt"],
//     "intro": ["Vítej ve hře VARTOMEL.", "", ...],
//     "logo": ["...", ...]
//   }
// The texts are UTF-8, one string a line; "title" is left out for a world
// without one. build, demo and pack write it once the world's files are in
// the folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compile/world_files.hpp"

namespace vartomel {

// A manifest holds the names, the intro (at most 1999 bytes) and a logo of
// at most 1 MiB, each byte at most a six-byte escape.
inline constexpr std::uintmax_t kMostManifestBytes = std::uintmax_t{8} << 20;

// The manifest of world, built in dir (which ends with a separator): the
// world's shipped files that lie in dir, in the order of the table of data
// files, the title given (code page 852), the lines of world's intro and of
// dir's logo.kpf.
std::string WorldManifestText(const std::string& dir, std::string_view titleCp852,
                              const WorldFiles& world);
void WriteWorldManifest(const std::string& dir, std::string_view titleCp852,
                        const WorldFiles& world);

// The title of the manifest in dir, in code page 852 ("" for a manifest
// without one); nothing when dir has no manifest that can be read: missing,
// not a regular file, too large, or not a JSON object of strings and lists
// of strings.
std::optional<std::string> ManifestTitle(const std::string& dir);

}  // namespace vartomel

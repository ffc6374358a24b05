#pragma once
// The fingerprint of a packed world: a 64-bit FNV-1a hash of its zero-run
// table (data.cfg) and its 13 packed files, each preceded by its size. A
// save set carries the fingerprint of the world it was saved in, so that a
// start can tell a saved position of this very build of the world from one
// of another world or of an earlier build, whose records would not fit.
// FNV-1a tells apart any two inputs of the same length that differ in one
// byte; worlds that differ more are told apart but for a chance of 2^-64.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vartomel {

using WorldFingerprint = std::uint64_t;

// Reads data.cfg and the world's packed files in dataDir; a file that cannot
// be read is a RuntimeError naming it.
WorldFingerprint FingerprintOfWorld(const std::string& dataDir);

// The fingerprint as its file holds it: 16 lower-case hex digits and a line end.
std::string FingerprintText(WorldFingerprint fingerprint);
// The fingerprint such a text holds; none for anything else.
std::optional<WorldFingerprint> ParseFingerprint(std::string_view text);

}  // namespace vartomel

#include "compile/decompiled_source.hpp"

#include <cstdint>
#include <cstdio>

namespace vartomel {

namespace {

constexpr std::string_view kMarkerStart = "# Written by vartomel-world decompile, fingerprint ";
constexpr std::string_view kMarkerEnd = "; once edited, decompile replaces it only with --force.\n";
constexpr std::size_t kFingerprintDigits = 16;

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
}

// The three files, each told from the others by its length. An empty help
// or logo counts as none: the game shows neither, and decompile writes an
// empty file for a world that ships one.
std::string Fingerprint(std::string_view rest, const std::optional<std::string>& help,
                        const std::optional<std::string>& logo) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    Mix(hash, rest);
    for (const std::optional<std::string>* file : {&help, &logo}) {
        const std::string_view bytes = *file ? std::string_view(**file) : std::string_view();
        Mix(hash, std::to_string(bytes.size()) + ":");
        Mix(hash, bytes);
    }
    char digits[kFingerprintDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

}  // namespace

std::string MarkedAsDecompiled(std::string_view worldYaml, const std::optional<std::string>& help,
                               const std::optional<std::string>& logo) {
    std::string marked(kMarkerStart);
    marked += Fingerprint(worldYaml, help, logo);
    marked += kMarkerEnd;
    marked += worldYaml;
    return marked;
}

bool WrittenByDecompile(const std::optional<std::string>& worldYaml,
                        const std::optional<std::string>& help,
                        const std::optional<std::string>& logo) {
    if (!worldYaml) return false;
    const std::string_view text(*worldYaml);
    const std::size_t markerSize = kMarkerStart.size() + kFingerprintDigits + kMarkerEnd.size();
    if (!text.starts_with(kMarkerStart) || text.size() < markerSize ||
        text.substr(kMarkerStart.size() + kFingerprintDigits, kMarkerEnd.size()) != kMarkerEnd)
        return false;
    const std::string_view fingerprint = text.substr(kMarkerStart.size(), kFingerprintDigits);
    return fingerprint == Fingerprint(text.substr(markerSize), help, logo);
}

}  // namespace vartomel

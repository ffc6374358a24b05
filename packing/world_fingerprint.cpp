/*
 * Computes one 64-bit hash over a world's run table and packed files, and converts it to and from
 * its text form. FingerprintOfWorld threads a single running hash and one shared buffer through
 * HashFile, so the order of the files is part of the result. ParseFingerprint accepts exactly what
 * FingerprintText writes.
 */
#include "packing/world_fingerprint.hpp"

#include <array>
#include <span>
#include <vector>

#include "packing/data_file_table.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::size_t kBlock = std::size_t{64} << 10;
constexpr std::size_t kHexDigits = 16;

void Hash(std::uint64_t& hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        // The unsigned product wraps modulo 2^64, as FNV-1a requires.
        hash *= kFnvPrime;
    }
}

void HashFile(std::uint64_t& hash, const std::string& path, std::vector<std::uint8_t>& buffer) {
    RecordFile file(path);
    file.Open(1);
    const std::uint64_t size = file.SizeInBytes();
    std::array<std::uint8_t, 8> sizeBytes{};
    // Lowest byte first whatever the machine. Hashing the size keeps file boundaries distinct:
    // "AB","C" and "A","BC" give different input.
    for (std::size_t b = 0; b < sizeBytes.size(); ++b)
        sizeBytes[b] = static_cast<std::uint8_t>(size >> (8 * b));
    Hash(hash, sizeBytes);
    for (std::uint64_t at = 0; at < size; at += kBlock) {
        // The last piece may be short: 65537 bytes are read as 65536 and then 1. The buffer must
        // hold kBlock bytes.
        const auto count = static_cast<std::size_t>(size - at < kBlock ? size - at : kBlock);
        std::span<std::uint8_t> part(buffer.data(), count);
        file.ReadBlock(part);
        Hash(hash, part);
    }
    file.Close();
}

}  // namespace

WorldFingerprint FingerprintOfWorld(const std::string& dataDir) {
    std::uint64_t hash = kFnvOffset;
    std::vector<std::uint8_t> buffer(kBlock);
    HashFile(hash, PathIn(dataDir, RunTableOf(FileSet::kWorld)), buffer);
    for (const DataFile file : kWorldSet) HashFile(hash, dataDir + PackedName(file), buffer);
    return hash;
}

std::string FingerprintText(WorldFingerprint fingerprint) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(kHexDigits, '0');
    // Fills from the right, lowest four bits last, so 0x1f ends in "1f" after fourteen zeros.
    for (std::size_t k = 0; k < kHexDigits; ++k)
        text[kHexDigits - 1 - k] = kDigits[(fingerprint >> (4 * k)) & 0xF];
    return text + "\n";
}

std::optional<WorldFingerprint> ParseFingerprint(std::string_view text) {
    if (text.size() != kHexDigits + 1 || text.back() != '\n') return std::nullopt;
    WorldFingerprint value = 0;
    for (std::size_t k = 0; k < kHexDigits; ++k) {
        const char c = text[k];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Sixteen digits of four bits fill the 64-bit value exactly, so no digit is shifted out.
        value = (value << 4) | static_cast<WorldFingerprint>(digit);
    }
    return value;
}

}  // namespace vartomel

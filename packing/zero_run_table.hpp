#pragma once
// The zero-run table: the file ("data.cfg", "datasave.cfg") that says where
// the zero bytes left out of a set of packed files belong. It is a bare
// sequence of 9-byte records, no header. For each file of the set, in the
// set's fixed order, it holds the file's runs in ascending order of start,
// then one end record carrying the file's plain size.
//
// A record on disk, 9 bytes: start (signed 32-bit little-endian, bytes 0-3),
// length (signed 32-bit little-endian, bytes 4-7), end flag (byte 8, 0 = run,
// 1 = end). Runs never
// overlap but may touch, because the packer splits every run at each
// 64000-byte block of the plain file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vartomel {

inline constexpr std::uint32_t kZeroRunRecordSize = 9;
// The plain-file block at whose edges the packer splits zero runs.
inline constexpr std::int64_t kPackBlockSize = 64000;

inline constexpr std::uint8_t kRunRecordFlag = 0;
inline constexpr std::uint8_t kEndRecordFlag = 1;

// One record as the program holds it. For a run: start is the plain-file
// offset of its first zero byte and length is at least 1. For the end
// record: start is the plain file's size and length is 0.
struct ZeroRunRecord {
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::uint8_t endFlag = kRunRecordFlag;

    bool IsEnd() const { return endFlag == kEndRecordFlag; }
    friend bool operator==(const ZeroRunRecord&, const ZeroRunRecord&) = default;
};

constexpr ZeroRunRecord RunRecord(std::int32_t start, std::int32_t length) {
    return {start, length, kRunRecordFlag};
}
constexpr ZeroRunRecord EndRecord(std::int32_t plainSize) {
    return {plainSize, 0, kEndRecordFlag};
}

namespace zero_run_detail {

constexpr void PutInt32(std::uint8_t* out, std::int32_t value) {
    const auto raw = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(raw);
    out[1] = static_cast<std::uint8_t>(raw >> 8);
    out[2] = static_cast<std::uint8_t>(raw >> 16);
    out[3] = static_cast<std::uint8_t>(raw >> 24);
}

constexpr std::int32_t GetInt32(const std::uint8_t* in) {
    const std::uint32_t raw = std::uint32_t{in[0]} | (std::uint32_t{in[1]} << 8) |
                              (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[3]} << 24);
    return static_cast<std::int32_t>(raw);
}

}  // namespace zero_run_detail

// Kept inline: the decoder and the encoder go through one per record.
// Reads the 9 bytes of one record.
constexpr ZeroRunRecord LoadZeroRun(std::span<const std::uint8_t, kZeroRunRecordSize> bytes) {
    return {zero_run_detail::GetInt32(bytes.data()), zero_run_detail::GetInt32(bytes.data() + 4),
            bytes[8]};
}

// Writes the record's 9 bytes to out.
constexpr void StoreZeroRun(const ZeroRunRecord& record,
                            std::span<std::uint8_t, kZeroRunRecordSize> out) {
    zero_run_detail::PutInt32(out.data(), record.start);
    zero_run_detail::PutInt32(out.data() + 4, record.length);
    out[8] = record.endFlag;
}

}  // namespace vartomel

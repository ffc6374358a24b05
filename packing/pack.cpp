#include "packing/pack.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

constexpr std::int64_t kLargestPlainSize = std::numeric_limits<std::int32_t>::max();
// The buffers are bounded whatever the file: the plain file is read 32 kB
// at a time and fed to the encoder in pieces of kPiece bytes, whose packed
// bytes and records (9 bytes for every two plain bytes at the most, and a
// few more for the runs a piece closes and ends) are written
// out once they pass these marks.
constexpr std::size_t kPlainReadBlock = std::size_t{32} << 10;
constexpr std::size_t kPiece = std::size_t{4} << 10;
constexpr std::size_t kPackedWriteMark = std::size_t{48} << 10;
constexpr std::size_t kTableWriteMark = std::size_t{24} << 10;
constexpr std::size_t kRecordsPerPiece = (kPiece / 2 + 4) * kZeroRunRecordSize;

void AppendRecord(std::vector<std::uint8_t>& table, const ZeroRunRecord& record) {
    const std::size_t at = table.size();
    table.resize(at + kZeroRunRecordSize);
    StoreZeroRun(
        record, std::span<std::uint8_t, kZeroRunRecordSize>(table.data() + at, kZeroRunRecordSize));
}

// The first byte in [from, end) that is not zero, or end.
const std::uint8_t* FindNonZero(const std::uint8_t* from, const std::uint8_t* end) {
    while (end - from >= 32) {
        std::uint64_t words[4];
        std::memcpy(words, from, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) != 0) break;
        from += 32;
    }
    while (from < end && *from == 0) ++from;
    return from;
}

// The first zero byte in [from, end), or end.
const std::uint8_t* FindZero(const std::uint8_t* from, const std::uint8_t* end) {
    const void* zero = std::memchr(from, 0, static_cast<std::size_t>(end - from));
    return zero ? static_cast<const std::uint8_t*>(zero) : end;
}

}  // namespace

void ZeroRunEncoder::CloseRun(std::vector<std::uint8_t>& table) {
    AppendRecord(table, RunRecord(static_cast<std::int32_t>(runStart_),
                                  static_cast<std::int32_t>(runLength_)));
    runLength_ = 0;
}

void ZeroRunEncoder::Feed(std::span<const std::uint8_t> plain, std::vector<std::uint8_t>& packed,
                          std::vector<std::uint8_t>& table) {
    if (static_cast<std::int64_t>(plain.size()) > kLargestPlainSize - position_)
        throw RuntimeError(kRangeCheckError, "pack", plainName_,
                           "larger than " + std::to_string(kLargestPlainSize) + " bytes");
    const std::uint8_t* at = plain.data();
    const std::uint8_t* const end = at + plain.size();
    while (at < end) {
        // Up to the next block edge of the plain file, or the end of the piece.
        const std::int64_t toEdge = kPackBlockSize - position_ % kPackBlockSize;
        const std::uint8_t* const stop = end - at > toEdge ? at + toEdge : end;
        while (at < stop) {
            if (*at == 0) {
                const std::uint8_t* const next = FindNonZero(at, stop);
                if (runLength_ == 0) runStart_ = position_;
                runLength_ += next - at;
                position_ += next - at;
                at = next;
                if (at < stop) CloseRun(table);
            } else {
                // A run left open by the previous piece ends here.
                if (runLength_ > 0) CloseRun(table);
                const std::uint8_t* const next = FindZero(at, stop);
                packed.insert(packed.end(), at, next);
                position_ += next - at;
                at = next;
            }
        }
        if (position_ % kPackBlockSize == 0 && runLength_ > 0) CloseRun(table);
    }
}

ZeroRunRecord ZeroRunEncoder::Finish(std::vector<std::uint8_t>& table) {
    if (runLength_ > 0) CloseRun(table);
    const ZeroRunRecord end = EndRecord(static_cast<std::int32_t>(position_));
    AppendRecord(table, end);
    return end;
}

void PackFile(PackingState& state, const std::string& plainPath, const std::string& packedPath,
              const std::string& tablePath) {
    RecordFile plain(plainPath);
    plain.Open(1);
    RecordFile packed(packedPath);
    packed.Create(1);
    RecordFile table(tablePath);
    table.Open(kZeroRunRecordSize);

    const std::uint64_t plainSize = plain.SizeInBytes();
    if (plainSize > static_cast<std::uint64_t>(kLargestPlainSize))
        throw RuntimeError(kRangeCheckError, "pack", plainPath,
                           "larger than " + std::to_string(kLargestPlainSize) + " bytes");
    table.SeekRecord(table.SizeInRecords());

    ZeroRunEncoder encoder(plainPath);
    // Left uninitialised: every byte is read into before it is used.
    std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[kPlainReadBlock]);
    // Reserved once: neither ever grows past its mark and one piece's output.
    std::vector<std::uint8_t> packedBytes;
    std::vector<std::uint8_t> records;
    packedBytes.reserve(kPackedWriteMark + kPiece);
    records.reserve(kTableWriteMark + kRecordsPerPiece);

    for (std::uint64_t offset = 0; offset < plainSize; offset += kPlainReadBlock) {
        const std::span<std::uint8_t> block(
            input.get(),
            static_cast<std::size_t>(std::min<std::uint64_t>(kPlainReadBlock, plainSize - offset)));
        plain.ReadBlock(block);
        for (std::size_t at = 0; at < block.size(); at += kPiece) {
            encoder.Feed(block.subspan(at, std::min(kPiece, block.size() - at)), packedBytes,
                         records);
            if (packedBytes.size() >= kPackedWriteMark) {
                packed.WriteBlock(packedBytes);
                packedBytes.clear();
            }
            if (records.size() >= kTableWriteMark) {
                table.WriteBlock(records);
                records.clear();
            }
        }
    }
    packed.WriteBlock(packedBytes);
    state.CurrentRun = encoder.Finish(records);
    table.WriteBlock(records);

    plain.Close();
    packed.Close();
    table.Close();
}

}  // namespace vartomel

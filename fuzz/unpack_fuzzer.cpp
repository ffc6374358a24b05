// libFuzzer target for the packed file format.
//
// The first input byte picks one of two ways to read the rest:
//
// even: damaged files. Two bytes (little-endian) give the table's length,
//   clipped to what follows; the table comes next and the packed file is the
//   rest. The files of the table are decoded one after the other with one run
//   index from -1, each from the same packed bytes, as a set would be, until
//   one fails or four are done. A RuntimeError 100 or 201 naming the table or
//   the packed file is the only failure allowed. A decoding that succeeds must
//   match the reference decoder below byte for byte.
//
// odd: round trip. A byte choosing the piece size for the encoder, then
//   pieces of a plain file of up to 140000 bytes, three bytes each: kind,
//   count - 1 (little-endian); kind 0 is zeros, kind 1 a non-zero pattern,
//   kind 2 copies the next count input bytes as they are, kind 3 alternates
//   zero and non-zero bytes (at most 4096 per piece). The patterns depend on
//   the whole kind byte. The plain file is packed in pieces and whole (the
//   results must agree), unpacked (it must come back exactly), and then
//   unpacked once more with one byte of the table or the packed file changed,
//   as chosen by the last three input bytes.
//
// Everything runs on memory-backed streams, so a run needs no files; the
// plain output is capped so that a run of 2^31 zeros costs no more than a
// few megabytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "packing/byte_stream.hpp"
#include "packing/pack.hpp"
#include "packing/unpack.hpp"
#include "packing/zero_run_table.hpp"
#include "platform/runtime_error.hpp"

namespace {

using vartomel::ZeroRunRecord;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxPlain = std::size_t{256} << 10;
constexpr std::size_t kMaxRoundTripPlain = 140000;
const std::string kTableName = "fuzz.cfg";
const std::string kPackedName = "fuzz.kpf";

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

struct OutputLimitReached {};

class CappedSink final : public vartomel::ByteSink {
  public:
    void Append(std::span<const std::uint8_t> bytes) override {
        if (bytes.size() > kMaxPlain - bytes_.size()) throw OutputLimitReached{};
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    const Bytes& Out() const { return bytes_; }

  private:
    Bytes bytes_;
};

// The decoder as first written, straight from the format's description: the
// packed file in 64000-byte blocks, the current record reloaded at every
// pass. It trusts its table, so it runs only on input the real decoder has
// accepted; its table reads and buffer reads are checked all the same, so
// that a disagreement shows up as a finding and not as a stray read.
Bytes ReferenceUnpack(const Bytes& table, const Bytes& packed, std::int32_t& runIndex) {
    constexpr std::size_t kBlock = 64000;
    const auto load = [&](std::int32_t index) {
        const auto at = static_cast<std::size_t>(index) * vartomel::kZeroRunRecordSize;
        if (index < 0 || at + vartomel::kZeroRunRecordSize > table.size())
            Finding("reference decoder read beyond the table");
        return vartomel::LoadZeroRun(
            std::span<const std::uint8_t, vartomel::kZeroRunRecordSize>(table.data() + at, 9));
    };
    Bytes out;
    std::int64_t outPos = 0;
    const std::size_t fullBlocks = packed.size() / kBlock;
    ZeroRunRecord run;
    // "Emit count input bytes" and "emit the run's zeros", a stretch at a time.
    const auto emitInput = [&](const Bytes& in, std::size_t& index, std::int64_t count) {
        const auto n = static_cast<std::size_t>(count);
        if (n > in.size() - index) Finding("reference decoder read beyond its input block");
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(index),
                   in.begin() + static_cast<std::ptrdiff_t>(index + n));
        index += n;
        outPos += count;
    };
    const auto emitZeros = [&](ZeroRunRecord& r) {
        out.insert(out.end(), static_cast<std::size_t>(std::max(r.length, 0)), 0);
        outPos += std::max(r.length, 0);
        r.length = 0;
    };
    ++runIndex;
    for (std::size_t b = 0; b < fullBlocks; ++b) {
        const Bytes in(packed.begin() + static_cast<std::ptrdiff_t>(b * kBlock),
                       packed.begin() + static_cast<std::ptrdiff_t>((b + 1) * kBlock));
        std::size_t index = 0;
        do {
            run = load(runIndex);
            if (index < kBlock && outPos < run.start)
                emitInput(in, index,
                          std::min<std::int64_t>(run.start - outPos,
                                                 static_cast<std::int64_t>(kBlock - index)));
            if (outPos == run.start) emitZeros(run);
            if (index < kBlock) ++runIndex;
        } while (index < kBlock);
    }
    const Bytes in(packed.begin() + static_cast<std::ptrdiff_t>(fullBlocks * kBlock), packed.end());
    std::size_t index = 0;
    do {
        run = load(runIndex);
        const bool isRun = run.endFlag == vartomel::kRunRecordFlag;
        if (isRun && outPos < run.start) emitInput(in, index, run.start - outPos);
        if (isRun && outPos == run.start) emitZeros(run);
        if (isRun) ++runIndex;
    } while (run.endFlag != vartomel::kEndRecordFlag);
    if (outPos < run.start) emitInput(in, index, run.start - outPos);
    return out;
}

// Decodes one file; false when the decoder refused it (as it may) or the
// output grew past the cap.
bool Decode(const Bytes& table, const Bytes& packed, std::int32_t& runIndex, Bytes& plain) {
    vartomel::MemoryByteSource tableSource(kTableName, table);
    vartomel::MemoryByteSource packedSource(kPackedName, packed);
    CappedSink sink;
    ZeroRunRecord current;
    try {
        vartomel::DecodeZeroRuns(tableSource, packedSource, sink, current, runIndex);
    } catch (const vartomel::RuntimeError& error) {
        if (error.File() != kTableName && error.File() != kPackedName)
            Finding("a runtime error names neither file");
        if (error.Number() != vartomel::kDiskReadError &&
            error.Number() != vartomel::kRangeCheckError)
            Finding("a runtime error other than 100 or 201");
        return false;
    } catch (const OutputLimitReached&) {
        return false;
    }
    if (!current.IsEnd()) Finding("decoder did not stop on an end record");
    if (sink.Out().size() != static_cast<std::size_t>(current.start))
        Finding("plain size differs from the end record");
    plain = sink.Out();
    return true;
}

// Decodes and, when the decoder accepts, holds its result against the reference.
bool DecodeChecked(const Bytes& table, const Bytes& packed, std::int32_t& runIndex, Bytes& plain) {
    std::int32_t referenceIndex = runIndex;
    if (!Decode(table, packed, runIndex, plain)) return false;
    if (ReferenceUnpack(table, packed, referenceIndex) != plain)
        Finding("decoder and reference differ");
    if (referenceIndex != runIndex) Finding("decoder and reference leave different run indexes");
    return true;
}

void DamagedFiles(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    std::size_t tableSize = data[0] | (std::size_t{data[1]} << 8);
    data += 2;
    size -= 2;
    tableSize = std::min(tableSize, size);
    const Bytes table(data, data + tableSize);
    const Bytes packed(data + tableSize, data + size);
    std::int32_t runIndex = -1;
    Bytes plain;
    for (int file = 0; file < 4; ++file)
        if (!DecodeChecked(table, packed, runIndex, plain)) return;
}

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t Take(std::size_t count, const std::uint8_t*& from) {
        from = data_ + at_;
        count = std::min(count, size_ - at_);
        at_ += count;
        return count;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Non-zero filler, and alternating zero and non-zero bytes, to copy pieces from.
struct Patterns {
    Bytes filler, alternating;
    Patterns() {
        for (std::size_t i = 0; i < 65536 + 256; ++i) {
            filler.push_back(static_cast<std::uint8_t>(1 + i % 255));
            alternating.push_back(i % 2 ? static_cast<std::uint8_t>(1 + i / 2 % 255) : 0);
        }
    }
};

Bytes BuildPlain(Reader& in) {
    static const Patterns patterns;
    Bytes plain;
    while (!in.Done() && plain.size() < kMaxRoundTripPlain) {
        const std::uint8_t kind = in.Byte();
        std::size_t count = in.Byte();
        count |= std::size_t{in.Byte()} << 8;
        count = std::min(count + 1, kMaxRoundTripPlain - plain.size());
        const std::uint8_t* from = nullptr;
        switch (kind & 3) {
            case 0:
                plain.insert(plain.end(), count, 0);
                continue;
            case 1:
                from = patterns.filler.data() + kind;
                break;
            case 2:
                count = in.Take(count, from);
                break;
            default:
                // Capped per piece: a file of nothing but one-byte runs is the
                // slowest case, so the fuzzer has to ask for it piece by piece.
                count = std::min<std::size_t>(count, 4096);
                from = patterns.alternating.data() + kind;
                break;
        }
        plain.insert(plain.end(), from, from + count);
    }
    return plain;
}

void CheckTableShape(const Bytes& table, std::size_t plainSize) {
    if (table.size() % vartomel::kZeroRunRecordSize != 0) Finding("table of part records");
    std::int64_t produced = 0;
    const std::size_t records = table.size() / vartomel::kZeroRunRecordSize;
    for (std::size_t i = 0; i < records; ++i) {
        const ZeroRunRecord r =
            vartomel::LoadZeroRun(std::span<const std::uint8_t, 9>(table.data() + 9 * i, 9));
        if (i + 1 == records) {
            if (!(r == vartomel::EndRecord(static_cast<std::int32_t>(plainSize))))
                Finding("wrong end record");
            break;
        }
        if (r.endFlag != 0 || r.length < 1 || r.start < produced) Finding("packer wrote a bad run");
        if (r.start / 64000 != (std::int64_t{r.start} + r.length - 1) / 64000)
            Finding("run crosses a block edge");
        produced = std::int64_t{r.start} + r.length;
    }
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const std::size_t piece = 1 + std::size_t{in.Byte()} * 1571;
    const Bytes plain = BuildPlain(in);

    Bytes packed, table;
    vartomel::ZeroRunEncoder whole("fuzz.dta");
    whole.Feed(plain, packed, table);
    whole.Finish(table);
    if (!packed.empty() && std::memchr(packed.data(), 0, packed.size()))
        Finding("zero byte in packed file");
    CheckTableShape(table, plain.size());

    Bytes piecePacked, pieceTable;
    vartomel::ZeroRunEncoder pieces("fuzz.dta");
    for (std::size_t at = 0; at < plain.size(); at += piece)
        pieces.Feed(std::span(plain).subspan(at, std::min(piece, plain.size() - at)), piecePacked,
                    pieceTable);
    pieces.Finish(pieceTable);
    if (piecePacked != packed || pieceTable != table) Finding("encoding depends on the piece size");

    std::int32_t runIndex = -1;
    Bytes unpacked;
    if (!DecodeChecked(table, packed, runIndex, unpacked)) Finding("a packed file was refused");
    if (unpacked != plain) Finding("round trip changed the file");
    if (runIndex != static_cast<std::int32_t>(table.size() / 9) - 1)
        Finding("run index not on the end record");

    // One damaged byte, chosen by the last three input bytes.
    if (size < 3 || table.empty()) return;
    const std::size_t where = data[size - 3] | (std::size_t{data[size - 2]} << 8);
    const std::uint8_t value = data[size - 1];
    Bytes damagedTable = table, damagedPacked = packed;
    if (where % 2 == 0 || packed.empty())
        damagedTable[(where / 2) % damagedTable.size()] = value;
    else
        damagedPacked[(where / 2) % damagedPacked.size()] = value;
    runIndex = -1;
    DecodeChecked(damagedTable, damagedPacked, runIndex, unpacked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        DamagedFiles(data + 1, size - 1);
    else
        RoundTrip(data + 1, size - 1);
    return 0;
}

#include "packing/unpack.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

// The buffers are bounded whatever the file: 32 kB of packed bytes, 64 kB of
// plain bytes and 8 kB of table records. Larger blocks save no time worth
// having (the copies dominate, not the system calls); the sizes do not
// affect the output.
constexpr std::size_t kPackedBlock = std::size_t{32} << 10;
constexpr std::size_t kPlainBlock = std::size_t{64} << 10;
constexpr std::size_t kTableRecordsPerRead = (std::size_t{8} << 10) / kZeroRunRecordSize;
// The copied stretches the plain buffer remembers before it clears all of
// its used part instead.
constexpr std::size_t kStretchesKept = 256;
// The unit of what a plain file that may leave zeros unwritten leaves out.
constexpr std::size_t kPage = 4096;

[[noreturn]] void Damaged(int number, const std::string& file, const std::string& detail) {
    throw RuntimeError(number, "unpack", file, detail);
}

std::string RecordText(std::int32_t index) {
    return "record " + std::to_string(index) + ": ";
}
std::string Given(std::int32_t index) {
    return " given by record " + std::to_string(index) + " of the table";
}

// The table from any record on, read ahead in large pieces.
class ZeroRunTable {
  public:
    explicit ZeroRunTable(ByteSource& table)
        : table_(table), records_(table.Size() / kZeroRunRecordSize) {}

    ZeroRunRecord Load(std::int32_t index) {
        if (index < 0)
            Damaged(kRangeCheckError, table_.Name(), "run index " + std::to_string(index));
        const auto at = static_cast<std::uint64_t>(index);
        if (at >= records_)
            Damaged(kDiskReadError, table_.Name(),
                    RecordText(index) + "the table ends after " + std::to_string(records_) +
                        " records, before the end record of this file");
        if (at < first_ || at >= first_ + count_) {
            first_ = at;
            count_ = std::min<std::uint64_t>(kTableRecordsPerRead, records_ - at);
            buffer_.resize(static_cast<std::size_t>(count_) * kZeroRunRecordSize);
            table_.ReadAt(at * kZeroRunRecordSize, buffer_);
        }
        const std::size_t offset = static_cast<std::size_t>(at - first_) * kZeroRunRecordSize;
        return LoadZeroRun(std::span<const std::uint8_t, kZeroRunRecordSize>(
            buffer_.data() + offset, kZeroRunRecordSize));
    }

  private:
    ByteSource& table_;
    std::uint64_t records_;
    std::uint64_t first_ = 0;
    std::uint64_t count_ = 0;
    std::vector<std::uint8_t> buffer_;
};

// The plain file, written in blocks of kPlainBlock bytes. Most of a record
// file is zeros, so the buffer is kept zero wherever no packed bytes have
// been copied: a run then only moves the fill mark, and after each write
// only the stretches of copied bytes are cleared again. A block of many
// short stretches (alternating bytes) is cleared whole, so that the list of
// stretches stays as small as the buffer. A sink that may leave zeros
// unwritten gets only the pages of a block that hold copied bytes.
class PlainWriter {
  public:
    explicit PlainWriter(ByteSink& sink)
        : sink_(sink), buffer_(std::make_unique<std::uint8_t[]>(kPlainBlock)) {}  // zeroed

    void Copy(const std::uint8_t* bytes, std::size_t count) {
        if (used_ == 0 && count >= kPlainBlock) {
            sink_.Append({bytes, count});
            flushed_ += count;
            return;
        }
        while (count > 0) {
            const std::size_t part = std::min(count, kPlainBlock - used_);
            std::memcpy(buffer_.get() + used_, bytes, part);
            NoteCopied(used_, part);
            Advance(part);
            bytes += part;
            count -= part;
        }
    }

    void Zeros(std::uint64_t count) {
        while (count > 0) {
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, kPlainBlock - used_));
            Advance(part);
            count -= part;
        }
    }

    void Flush() {
        if (sink_.LeavesZerosUnwritten() && stretchCount_ <= kStretchesKept) {
            AppendPagesWithData();
        } else if (used_ > 0) {
            sink_.Append({buffer_.get(), used_});
        }
        if (stretchCount_ > kStretchesKept) {
            std::memset(buffer_.get(), 0, used_);
        } else {
            for (std::size_t i = 0; i < stretchCount_; ++i)
                std::memset(buffer_.get() + stretches_[i].at, 0, stretches_[i].count);
        }
        stretchCount_ = 0;
        flushed_ += used_;
        used_ = 0;
    }

  private:
    // Hands the sink the pages of the block that hold copied bytes, and the
    // rest as zeros. Pages are counted from the start of the file; stretches
    // a page or less apart go in one piece, zeros between them and all.
    void AppendPagesWithData() {
        const auto pageStart = [this](std::size_t at) {
            const std::uint64_t absolute = flushed_ + at;
            const std::uint64_t page = absolute - absolute % kPage;
            return page < flushed_ ? std::size_t{0} : static_cast<std::size_t>(page - flushed_);
        };
        const auto pageEnd = [this](std::size_t end) {
            const std::uint64_t absolute = flushed_ + end;
            const std::uint64_t page = absolute + (kPage - absolute % kPage) % kPage;
            return static_cast<std::size_t>(std::min<std::uint64_t>(page - flushed_, used_));
        };
        std::size_t done = 0;
        for (std::size_t i = 0; i < stretchCount_;) {
            const std::size_t from = std::max(done, pageStart(stretches_[i].at));
            std::size_t to = pageEnd(stretches_[i].at + stretches_[i].count);
            for (++i; i < stretchCount_ && stretches_[i].at <= to + kPage; ++i)
                to = std::max(to, pageEnd(stretches_[i].at + stretches_[i].count));
            sink_.AppendZeros(from - done);
            sink_.Append({buffer_.get() + from, to - from});
            done = to;
        }
        sink_.AppendZeros(used_ - done);
    }

    struct Stretch {
        std::size_t at;
        std::size_t count;
    };

    void NoteCopied(std::size_t at, std::size_t count) {
        if (stretchCount_ < kStretchesKept) stretches_[stretchCount_] = {at, count};
        // Past the list's end only the count goes on: the whole block is cleared.
        if (stretchCount_ <= kStretchesKept) ++stretchCount_;
    }

    void Advance(std::size_t count) {
        used_ += count;
        if (used_ == kPlainBlock) Flush();
    }

    ByteSink& sink_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t flushed_ = 0;  // bytes handed to the sink before the buffer's
    std::array<Stretch, kStretchesKept> stretches_{};
    std::size_t stretchCount_ = 0;
};

// The packed file, read front to back in large blocks.
class PackedFile {
  public:
    explicit PackedFile(ByteSource& packed)
        : packed_(packed),
          size_(packed.Size()),
          capacity_(static_cast<std::size_t>(std::min<std::uint64_t>(kPackedBlock, size_))),
          buffer_(new std::uint8_t[capacity_]) {}

    std::uint64_t Remaining() const { return size_ - consumed_; }

    // Moves the next count bytes to the plain file; count <= Remaining().
    void CopyTo(PlainWriter& plain, std::uint64_t count) {
        while (count > 0) {
            if (at_ == filled_) Refill();
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, filled_ - at_));
            plain.Copy(buffer_.get() + at_, part);
            at_ += part;
            consumed_ += part;
            count -= part;
        }
    }

  private:
    void Refill() {
        const std::uint64_t offset = consumed_;
        filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_, size_ - offset));
        packed_.ReadAt(offset, {buffer_.get(), filled_});
        at_ = 0;
    }

    ByteSource& packed_;
    std::uint64_t size_;
    std::size_t capacity_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t consumed_ = 0;
};

}  // namespace

void DecodeZeroRuns(ByteSource& table, ByteSource& packed, ByteSink& plain,
                    ZeroRunRecord& currentRun, std::int32_t& runIndex) {
    constexpr std::int64_t kLargestPlainSize = std::numeric_limits<std::int32_t>::max();
    ZeroRunTable runs(table);
    PackedFile in(packed);
    PlainWriter out(plain);
    std::int64_t produced = 0;

    for (;;) {
        if (runIndex == std::numeric_limits<std::int32_t>::max())
            Damaged(kRangeCheckError, table.Name(), "run index beyond the last record number");
        ++runIndex;
        const ZeroRunRecord record = runs.Load(runIndex);
        currentRun = record;

        if (record.endFlag != kRunRecordFlag && record.endFlag != kEndRecordFlag)
            Damaged(kRangeCheckError, table.Name(),
                    RecordText(runIndex) + "end flag " + std::to_string(record.endFlag) +
                        " is neither 0 nor 1");
        if (record.start < produced)
            Damaged(kRangeCheckError, table.Name(),
                    RecordText(runIndex) + (record.IsEnd() ? "plain size " : "run start ") +
                        std::to_string(record.start) + " lies before the " +
                        std::to_string(produced) + " bytes already produced");
        const auto literals = static_cast<std::uint64_t>(record.start - produced);

        if (record.IsEnd()) {
            if (record.length != 0)
                Damaged(kRangeCheckError, table.Name(),
                        RecordText(runIndex) + "end record with length " +
                            std::to_string(record.length));
            if (literals > in.Remaining())
                Damaged(kDiskReadError, packed.Name(),
                        std::to_string(literals - in.Remaining()) +
                            " bytes short of the plain size " + std::to_string(record.start) +
                            Given(runIndex));
            if (literals < in.Remaining())
                Damaged(kRangeCheckError, packed.Name(),
                        std::to_string(in.Remaining() - literals) +
                            " bytes left over after the plain size " +
                            std::to_string(record.start) + Given(runIndex));
            in.CopyTo(out, literals);
            break;
        }

        if (record.length <= 0)
            Damaged(kRangeCheckError, table.Name(),
                    RecordText(runIndex) + "run at " + std::to_string(record.start) +
                        " with length " + std::to_string(record.length));
        if (std::int64_t{record.start} + record.length > kLargestPlainSize)
            Damaged(kRangeCheckError, table.Name(),
                    RecordText(runIndex) + "run at " + std::to_string(record.start) +
                        " of length " + std::to_string(record.length) +
                        " ends beyond the largest plain size");
        if (literals > in.Remaining())
            Damaged(kDiskReadError, packed.Name(),
                    std::to_string(literals - in.Remaining()) + " bytes short of the run at " +
                        std::to_string(record.start) + Given(runIndex));
        in.CopyTo(out, literals);
        out.Zeros(static_cast<std::uint64_t>(record.length));
        produced = std::int64_t{record.start} + record.length;
    }
    out.Flush();
    plain.Finish();
}

void UnpackFile(PackingState& state, const std::string& packedPath, const std::string& plainPath,
                const std::string& tablePath, FileSet set) {
    SetTable table(tablePath);
    UnpackFile(state, packedPath, plainPath, table, set);
    table.Close();
}

void UnpackFile(PackingState& state, const std::string& packedPath, const std::string& plainPath,
                SetTable& table, FileSet set, ZeroBytes zeros) {
    RecordFile plain(plainPath);
    plain.Create(1);
    RecordFile packed(packedPath);
    packed.Open(1);

    FileByteSource packedSource(packed);
    FileByteSink plainSink(plain, zeros);
    DecodeZeroRuns(table.Source(), packedSource, plainSink, state.CurrentRun, state.RunIndex(set));

    plain.Close();
    packed.Close();
}

ByteSource& SetTable::Source() {
    if (!source_) {
        file_.Open(kZeroRunRecordSize);
        source_.emplace(file_);
    }
    return *source_;
}

void SetTable::Close() {
    if (file_.IsOpen()) file_.Close();
}

}  // namespace vartomel

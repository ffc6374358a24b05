/*
 * Splits a text file into lines, fetching it through a RecordFile in blocks and handing it on byte
 * by byte: NextLine draws on NextByte, which steps past what PeekByte shows, and PeekByte refills
 * the buffer when it is used up.
 */
#include "platform/line_reader.hpp"

#include <algorithm>

namespace vartomel {

namespace {

constexpr std::uint64_t kReadBlock = 4096;
constexpr int kEndOfText = 26;

}  // namespace

void LineReader::Open() {
    file_.Open(1);
    size_ = file_.SizeInBytes();
    bufferStart_ = 0;
    at_ = 0;
    buffer_.clear();
    ended_ = false;
}

int LineReader::PeekByte() {
    if (at_ == buffer_.size()) {
        bufferStart_ += buffer_.size();
        at_ = 0;
        buffer_.clear();
        if (bufferStart_ >= size_) return -1;
        // The last block is cut to what the file still holds, because ReadBlock fails on a short
        // read: 5000 bytes come as 4096 and then 904.
        buffer_.resize(static_cast<std::size_t>(std::min(kReadBlock, size_ - bufferStart_)));
        file_.SeekByte(bufferStart_);
        file_.ReadBlock(buffer_);
    }
    return buffer_[at_];
}

int LineReader::NextByte() {
    const int byte = PeekByte();
    if (byte >= 0) ++at_;
    return byte;
}

bool LineReader::NextLine(std::string& line) {
    line.clear();
    if (ended_) return false;
    for (;;) {
        const int byte = NextByte();
        if (byte < 0 || byte == kEndOfText) {
            ended_ = true;
            return !line.empty();
        }
        if (byte == '\n') return true;
        if (byte == '\r') {
            if (PeekByte() == '\n') NextByte();
            return true;
        }
        if (line.size() < kLongestLine) line += static_cast<char>(byte);
    }
}

void LineReader::Close() {
    file_.Close();
}

}  // namespace vartomel

#pragma once
// A text file read line by line, as the help viewer reads help.txt. Every
// operation is checked as RecordFile's are: a failure throws RuntimeError
// naming the error number, the operation and the file.
//
// A line ends at LF, at CR LF or at a lone CR; the last line needs no line
// end, and a file that ends with one has no empty line after it. A byte 26
// (Ctrl-Z) ends the text, as it ends a DOS text file. A line longer than
// kLongestLine is cut to its first kLongestLine bytes and the rest of it is
// passed over. The bytes are returned as they are (code page 852 for the game).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record_file.hpp"

namespace vartomel {

class LineReader {
  public:
    static constexpr std::size_t kLongestLine = 255;

    explicit LineReader(std::string path) : file_(std::move(path)) {}

    // Opens the existing file at its first line.
    void Open();
    // The next line into line; false, with line empty, after the last one.
    bool NextLine(std::string& line);
    void Close();

  private:
    // The next byte of the file, or -1 at its end.
    int NextByte();
    int PeekByte();

    RecordFile file_;
    std::uint64_t size_ = 0;
    std::uint64_t bufferStart_ = 0;  // the file offset of buffer_[0]
    std::size_t at_ = 0;             // the next byte in buffer_
    std::vector<std::uint8_t> buffer_;
    bool ended_ = false;
};

}  // namespace vartomel

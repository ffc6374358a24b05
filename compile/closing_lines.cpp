#include "compile/closing_lines.hpp"

namespace vartomel {

namespace {

constexpr char kEndOfText = 0x1A;

}  // namespace

std::string ClosingFileBytes(std::string_view text) {
    std::string file;
    for (const char byte : text) {
        if (byte == '\r')
            file += "\r\n";
        else
            file += byte;
    }
    return file;
}

ClosingFileLines ReadClosingLines(std::string_view file) {
    ClosingFileLines read;
    std::string line;
    bool inLine = false;
    for (std::size_t i = 0; i < file.size() && file[i] != kEndOfText; ++i) {
        const char byte = file[i];
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
            read.lines.push_back(std::move(line));
            line.clear();
            inLine = false;
            continue;
        }
        line += byte;
        inLine = true;
    }
    if (inLine) read.lines.push_back(std::move(line));
    read.lastLineEnded = !read.lines.empty() && !inLine;
    return read;
}

std::string ClosingTextOf(std::string_view file) {
    const ClosingFileLines read = ReadClosingLines(file);
    std::string text;
    for (std::size_t k = 0; k < read.lines.size(); ++k) {
        if (k > 0) text += '\r';
        for (const char byte : read.lines[k])
            if (byte != '\0') text += byte;
    }
    if (read.lastLineEnded) text += '\r';
    return text;
}

}  // namespace vartomel

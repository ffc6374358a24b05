#include "source/screen_text.hpp"

#include "platform/cp852.hpp"
#include "source/closest_characters.hpp"
#include "source/yaml_value_reader.hpp"

namespace vartomel {

std::string EncodeScreenText(const SourceFile& file, bool exactLineEnds, MessageLog& log) {
    const std::string_view utf8 = file.Bytes();
    std::string out;
    out.reserve(utf8.size());
    bool stoodIn = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const Utf8CodePoint point = DecodeUtf8At(utf8, i, Utf8Check::kStrict);
        if (!point.valid) {
            log.Error(file.Name(), file.PlaceAt(start), "this byte is not UTF-8");
            return out;
        }
        const char32_t code = point.code;
        i += point.length;
        if (code == U'\n' && !exactLineEnds && (start == 0 || utf8[start - 1] != '\r')) {
            out += "\r\n";
            continue;
        }
        const auto byte = UnicodeToCp852(code);
        if (!byte) {
            if (const std::string_view closest = ClosestCp852(code); !closest.empty()) {
                if (!stoodIn)
                    log.Warning(file.Name(), file.PlaceAt(start),
                                Quoted(utf8.substr(start, i - start)) + " (" + CodeText(code) +
                                    ") has no byte in code page 852; it is written as " +
                                    StandIn(closest) + ", here and further on");
                stoodIn = true;
                out += closest;
                continue;
            }
            log.Error(file.Name(), file.PlaceAt(start),
                      Quoted(utf8.substr(start, i - start)) + " (" + CodeText(code) +
                          ") has no byte in code page 852");
            continue;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

DecodedScreenText DecodeScreenText(std::string_view cp852) {
    DecodedScreenText decoded;
    std::string folded;
    folded.reserve(cp852.size());
    for (std::size_t i = 0; i < cp852.size(); ++i) {
        if (cp852[i] == '\r' && i + 1 < cp852.size() && cp852[i + 1] == '\n') continue;
        folded += cp852[i];
    }
    // Folding CR LF is only right when building again gives the same bytes:
    // not when the file holds a line feed of its own.
    MessageLog ignored;
    const std::string utf8 = Cp852ToUtf8(folded);
    if (EncodeScreenText(SourceFile("", utf8), false, ignored) == cp852) {
        decoded.utf8 = utf8;
    } else {
        decoded.utf8 = Cp852ToUtf8(cp852);
        decoded.exactLineEnds = true;
    }
    return decoded;
}

}  // namespace vartomel

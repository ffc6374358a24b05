#include "compile/world_manifest.hpp"

#include <vector>

#include "packing/shipped_files.hpp"
#include "platform/cp852.hpp"
#include "platform/file_system.hpp"
#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"
#include "source/input_file.hpp"
#include "source/json_string.hpp"

namespace vartomel {

namespace {

// The lines of a code page 852 text as UTF-8: a line ends at CR LF, CR or
// LF; an empty last line is none. Each byte is the character the game draws
// for it (a control byte its glyph).
std::vector<std::string> Utf8Lines(std::string_view cp852) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < cp852.size(); ++i) {
        const char c = cp852[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < cp852.size() && cp852[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        AppendUtf8(lines.back(), Cp852Glyph(static_cast<std::uint8_t>(c)));
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::string JsonList(const std::vector<std::string>& items, std::string_view indent) {
    if (items.empty()) return "[]";
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k) {
        out += k == 0 ? "\n" : ",\n";
        out += indent;
        out += "  " + JsonString(items[k]);
    }
    return out + "\n" + std::string(indent) + "]";
}

// A reader of the JSON a manifest is: an object whose values are strings or
// lists of strings. Anything else is no manifest.
class ManifestReader {
  public:
    explicit ManifestReader(std::string_view text) : text_(text) {}

    // The title, "" when there is none; nothing for a text that is no manifest.
    std::optional<std::string> Title() {
        std::string title;
        if (!Take('{')) return std::nullopt;
        if (Take('}')) return End() ? std::optional(title) : std::nullopt;
        do {
            const std::optional<std::string> key = String();
            if (!key || !Take(':')) return std::nullopt;
            if (Peek() == '[') {
                if (!StringList()) return std::nullopt;
            } else {
                const std::optional<std::string> value = String();
                if (!value) return std::nullopt;
                if (*key == "title") title = *value;
            }
        } while (Take(','));
        if (!Take('}') || !End()) return std::nullopt;
        return title;
    }

  private:
    void Blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    char Peek() {
        Blanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    bool End() {
        Blanks();
        return at_ == text_.size();
    }
    bool StringList() {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            if (!String()) return false;
        } while (Take(','));
        return Take(']');
    }
    std::optional<unsigned> Hex4() {
        if (text_.size() - at_ < 4) return std::nullopt;
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return value;
    }
    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) return std::nullopt;
            const char e = text_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::optional<unsigned> code = Hex4();
                    if (!code) return std::nullopt;
                    // A surrogate counts only as the first of a pair.
                    if (*code >= 0xDC00 && *code <= 0xDFFF) return std::nullopt;
                    if (*code >= 0xD800 && *code <= 0xDBFF) {
                        if (!Take('\\') || at_ == text_.size() || text_[at_++] != 'u')
                            return std::nullopt;
                        const std::optional<unsigned> low = Hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    AppendUtf8(out, static_cast<char32_t>(*code));
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string ManifestPath(const std::string& dir) {
    return dir + kWorldManifestName;
}

}  // namespace

std::string WorldManifestText(const std::string& dir, std::string_view titleCp852,
                              const WorldFiles& world) {
    const TextBlock& intro = world.storyTexts.intro;
    std::string introCp852;
    for (std::size_t i = 0; i < intro.size() && intro[i] != 0; ++i)
        introCp852 += static_cast<char>(intro[i]);
    std::vector<std::string> files;
    for (const ShippedFile& shipped : ShippedFiles(Shipment::kWorld))
        if (FileExists(dir + shipped.name)) files.push_back(shipped.name);
    std::string logo;
    if (FileExists(PathIn(dir, DataFile::kLogo)))
        logo = ReadInputFile(PathIn(dir, DataFile::kLogo), kMostScreenTextBytes);
    std::string out = "{\n";
    if (!titleCp852.empty()) out += "  \"title\": " + JsonString(Cp852ToUtf8(titleCp852)) + ",\n";
    out += "  \"files\": " + JsonList(files, "  ") + ",\n";
    out += "  \"intro\": " + JsonList(Utf8Lines(introCp852), "  ") + ",\n";
    out += "  \"logo\": " + JsonList(Utf8Lines(logo), "  ") + "\n";
    return out + "}\n";
}

void WriteWorldManifest(const std::string& dir, std::string_view titleCp852,
                        const WorldFiles& world) {
    const std::string text = WorldManifestText(dir, titleCp852, world);
    RecordFile manifest(ManifestPath(dir));
    manifest.Create(1);
    manifest.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    manifest.Close();
}

std::optional<std::string> ManifestTitle(const std::string& dir) {
    std::string text;
    try {
        text = ReadInputFile(ManifestPath(dir), kMostManifestBytes);
    } catch (const InputRefused&) {
        return std::nullopt;
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    const std::optional<std::string> title = ManifestReader(text).Title();
    if (!title) return std::nullopt;
    return Utf8ToCp852(*title);
}

}  // namespace vartomel

#include "packing/engine_texts_file.hpp"

#include <cstdint>
#include <vector>

#include "platform/file_system.hpp"
#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

std::string Numbered(std::size_t value, const char* one, const char* many) {
    return std::to_string(value) + " " + (value == 1 ? one : many);
}

EngineTextsFault TooLarge(std::uint64_t size) {
    return {0, "the file is " + std::to_string(size) + " bytes, more than a texts file holds (" +
                   std::to_string(kMostEngineTextsFileBytes) + ")"};
}

// The fault of one line, or none.
std::optional<std::string> LineFault(std::string_view line, std::size_t number,
                                     EngineTextValues& values, EngineTextLines& lines) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "a line is KEY=TEXT, and this one has no '='";
    const std::string_view key = line.substr(0, equals);
    const std::string_view text = line.substr(equals + 1);
    const EngineTextEntry* entry = FindEngineText(key);
    if (entry == nullptr)
        return "\"" + std::string(key.substr(0, LongestEngineTextKey() + 1)) +
               "\" is no key of the engine's texts";
    std::optional<std::string>& value = values[IndexOf(entry->text)];
    if (value) return "the key " + std::string(key) + " is given twice";
    if (text.size() > kEngineTextCapacity)
        return "the text of " + std::string(key) + " is " +
               Numbered(text.size(), "character", "characters") + ", more than any text's " +
               std::to_string(kEngineTextCapacity);
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return "the text of " + std::string(key) + " holds a control character";
    value = std::string(text);
    lines[IndexOf(entry->text)] = number;
    return std::nullopt;
}

}  // namespace

std::optional<EngineTextsFault> ParseEngineTextsFile(std::string_view bytes,
                                                     EngineTextValues& values,
                                                     EngineTextLines& lines) {
    values = {};
    lines = {};
    if (bytes.size() > kMostEngineTextsFileBytes) return TooLarge(bytes.size());
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (std::optional<std::string> fault = LineFault(line, number, values, lines)) {
            values = {};
            return EngineTextsFault{number, std::move(*fault)};
        }
    }
    return std::nullopt;
}

std::size_t CharactersOverRoom(EngineText text, std::string_view value) {
    const std::size_t room = EntryOf(text).room;
    return value.size() > room ? value.size() - room : 0;
}

std::string EngineTextsFileBytes(const EngineTextValues& values) {
    std::string bytes;
    for (const EngineTextEntry& entry : kEngineTexts) {
        const std::optional<std::string>& value = values[IndexOf(entry.text)];
        if (!value) continue;
        bytes += entry.key;
        bytes += '=';
        bytes += *value;
        bytes += "\r\n";
    }
    return bytes;
}

void EngineTexts::Set(EngineText text, std::string value) {
    const EngineTextEntry& entry = EntryOf(text);
    if (entry.place == TextPlace::kCpuLine && value.size() < entry.room)
        value.resize(entry.room, ' ');
    world_[IndexOf(text)] = std::move(value);
    set_[IndexOf(text)] = true;
}

void EngineTexts::Clear() {
    world_ = {};
    set_ = {};
}

void LoadEngineTexts(const std::string& path, EngineTexts& texts) {
    texts.Clear();
    if (!FileExists(path)) return;
    RecordFile file(path);
    file.Open(1);
    const std::uint64_t size = file.SizeInBytes();
    std::optional<EngineTextsFault> fault;
    EngineTextValues values;
    EngineTextLines lines;
    if (size > kMostEngineTextsFileBytes) {
        fault = TooLarge(size);
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        file.ReadBlock(bytes);
        const std::string_view read(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        fault = ParseEngineTextsFile(read, values, lines);
    }
    file.Close();
    for (const EngineTextEntry& entry : kEngineTexts) {
        if (fault) break;
        const std::optional<std::string>& value = values[IndexOf(entry.text)];
        if (!value) continue;
        if (const std::size_t over = CharactersOverRoom(entry.text, *value); over > 0)
            fault = EngineTextsFault{lines[IndexOf(entry.text)],
                                     "the text of " + std::string(entry.key) + " is " +
                                         Numbered(over, "character", "characters") +
                                         " longer than its room of " + std::to_string(entry.room)};
    }
    if (fault)
        throw RuntimeError(
            kRangeCheckError, "read", path,
            (fault->line > 0 ? "line " + std::to_string(fault->line) + ": " : "") + fault->what);
    for (const EngineTextEntry& entry : kEngineTexts)
        if (std::optional<std::string>& value = values[IndexOf(entry.text)])
            texts.Set(entry.text, std::move(*value));
}

}  // namespace vartomel

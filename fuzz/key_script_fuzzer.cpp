// libFuzzer target for the key script notation of the headless player: the
// input is a script, read by ParseKeyScript.
//
// What must hold: reading ends in the lines or in a KeyScriptError naming a
// line of the script. Every line read is a line of the script, in order,
// without blanks at its end; a command sends its characters (code page 852,
// none a control character) and Enter, and gives its text back when they
// are shown as the transcript shows them; a line of keys sends at least one
// key. Each line, read again on its own, sends the same keys.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"
#include "player/key_script.hpp"

namespace {

using namespace vartomel;

[[noreturn]] void Finding(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "finding: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void RequireCommand(const ScriptLine& line) {
    if (line.keys.empty() || !(line.keys.back() == KeyPress{13, 0}))
        Finding("a command does not end with Enter", line.text);
    std::string bytes;
    for (std::size_t k = 0; k + 1 < line.keys.size(); ++k) {
        const KeyPress key = line.keys[k];
        // A tab in a command is typed as the Tab key; no other control key.
        if (key.scanCode != 0 || (key.character < 32 && key.character != '\t'))
            Finding("a command sends a control or extended key", line.text);
        bytes += static_cast<char>(key.character);
    }
    if (Cp852ToUtf8(bytes) != line.text) Finding("a command sends other characters", line.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const std::size_t lineCount =
        static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')) + 1;
    std::vector<ScriptLine> lines;
    try {
        lines = ParseKeyScript(script);
    } catch (const KeyScriptError& error) {
        if (error.Line() < 1 || error.Line() > lineCount)
            Finding("an error names no line of the script", error.what());
        return 0;
    }
    std::size_t previous = 0;
    for (const ScriptLine& line : lines) {
        if (line.lineNumber <= previous || line.lineNumber > lineCount)
            Finding("a line out of order or past the end", line.text);
        previous = line.lineNumber;
        if (line.text.empty() || line.text.back() == ' ' || line.text.back() == '\t' ||
            line.text.back() == '\r' || line.text.find('\n') != std::string::npos)
            Finding("a line with its end or its blanks", line.text);
        if (line.namesKeys) {
            if (line.keys.empty()) Finding("a line of keys sends nothing", line.text);
        } else {
            RequireCommand(line);
        }
        const std::vector<ScriptLine> again = ParseKeyScript(line.text);
        if (again.size() != 1 || again[0].keys != line.keys || again[0].namesKeys != line.namesKeys)
            Finding("a line read on its own sends other keys", line.text);
    }
    return 0;
}

// vartomel-page-keys: prints a key script (docs/headless-player.md) as the
// web page's emulator types it, for the web build's tests in node and in the
// browser, so that they read scripts with the headless player's own parser
// (player/key_script.hpp) and send the bytes of the page's own key table
// (web/xterm_js_keys.hpp). The output is a JSON array, one object a line of
// the script:
//   {"line": 3, "text": "<F4> <Enter>", "namesKeys": true,
//    "keys": ["F4", "Enter"], "bytes": "\u001bOS\r"}
// where keys holds the names of a line of keys (empty for a command) and
// bytes what xterm.js sends for the whole line, a command's Enter included.
//   vartomel-page-keys SCRIPT
// A script that cannot be read exits with 1 and the line it stops at.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "player/key_script.hpp"
#include "source/json_string.hpp"
#include "web/xterm_js_keys.hpp"

namespace {

using vartomel::JsonString;

std::string_view NameOf(vartomel::KeyPress key) {
    for (const vartomel::NamedKey& named : vartomel::NamedKeys())
        if (named.key == key) return named.name;
    throw std::logic_error("a key the script cannot name");
}

std::string PageKeys(std::string_view script) {
    std::string out = "[";
    for (const vartomel::ScriptLine& line : vartomel::ParseKeyScript(script)) {
        std::string names, bytes;
        for (const vartomel::KeyPress key : line.keys) {
            const auto sent = vartomel::XtermJsBytes(key);
            if (!sent) throw std::logic_error("a key the page's emulator has no bytes for");
            bytes += *sent;
            if (line.namesKeys) names += (names.empty() ? "" : ", ") + JsonString(NameOf(key));
        }
        out += out.size() == 1 ? "\n" : ",\n";
        out += "{\"line\": " + std::to_string(line.lineNumber) +
               ", \"text\": " + JsonString(line.text) +
               ", \"namesKeys\": " + (line.namesKeys ? "true" : "false") + ", \"keys\": [" + names +
               "], \"bytes\": " + JsonString(bytes) + "}";
    }
    return out + "\n]\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vartomel-page-keys SCRIPT\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "vartomel-page-keys: " << argv[1] << ": cannot be opened\n";
        return 1;
    }
    const std::string script{std::istreambuf_iterator<char>(file), {}};
    try {
        std::cout << PageKeys(script);
    } catch (const std::exception& error) {
        std::cerr << "vartomel-page-keys: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}

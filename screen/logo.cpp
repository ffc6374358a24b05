#include "screen/logo.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp852.hpp"
#include "platform/record_file.hpp"
#include "screen/keyboard.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

// Row 50 holds the prompt; text lines after row 49 are not shown.
constexpr int kLastLogoRow = 49;

void WriteLogoLine(TextScreen& screen, int row, const std::string& line) {
    if (row > kLastLogoRow) return;
    screen.MoveCursor(1, row);
    screen.Write(line);
}

}  // namespace

void ShowLogo(Display& display, const std::string& logoPath) {
    TextScreen& screen = display.screen;
    SetColours(screen, colour::kWhite, colour::kBlack);
    screen.Clear();

    RecordFile file(logoPath);
    file.Open(1);
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.SizeInBytes(), kLogoBufferSize));
    std::vector<std::uint8_t> logo(size);
    file.ReadBlock(logo);

    // A byte 0 or 13 ends a line, and the run of control bytes it starts is
    // passed over; a line also ends after 80 characters.
    int row = 1;
    std::string line;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t byte = logo[i];
        if (byte != 0 && byte != 13 && line.size() < 80) {
            line += static_cast<char>(byte);
            ++i;
            continue;
        }
        if (byte < 32) {
            while (i < size && logo[i] < 32) ++i;
        }
        WriteLogoLine(screen, row++, line);
        line.clear();
    }
    WriteLogoLine(screen, row, line);
    file.Close();

    SetCursorShape(screen, kHiddenCursorShape);
    screen.MoveCursor(1, 50);
    screen.Write(display.texts[EngineText::kLogoPrompt]);
    ReadKeyWithClock(display);
    screen.Clear();
}

}  // namespace vartomel

#include "game/file_set_screen.hpp"

#include "screen/toolkit.hpp"

namespace vartomel {

void ScreenFileSetReport::Heading(EngineText heading) {
    SetColours(display_.screen, colour::kBlinkingWhite, colour::kBlack);
    display_.screen.Write(display_.texts[heading]);
    display_.screen.WriteLine();
    SetColours(display_.screen, colour::kWhite, colour::kBlack);
    display_.Present();
}

void ScreenFileSetReport::FileName(std::string_view name) {
    display_.screen.WriteLine(name);
    // The last name shown is the file being worked on.
    display_.Present();
}

}  // namespace vartomel

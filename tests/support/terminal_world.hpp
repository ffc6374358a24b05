#pragma once
// The small world that tests and benchmarks of the real binary play: written
// packed, as a world ships, with its logo and help, into the directory the
// game starts in. Its description has kDescriptionLines lines, so that
// looking around scrolls a known number of lines through the message panel.

#include <string>
#include <vector>

#include "compile/packed_world.hpp"
#include "compile/world_files.hpp"
#include "platform/cp852.hpp"

namespace vartomel::testing {

inline constexpr int kDescriptionLines = 10;
inline const std::string kIntroPrompt = "Zmáčkni klávesu pro START.";
inline const std::string kLogoPrompt = "Zmáčkni klávesu pro pokračování.";
inline const std::string kLogoText = "V A R T O M E L";
// The lines of its help.txt.
inline const std::vector<std::string> kHelpLines = {"NÁPOVĚDA", "", "O - rozhlédni se",
                                                    "END - konec hry"};

inline void WriteTerminalWorld(const std::string& directory) {
    WorldFiles w;
    std::string description;
    for (int i = 1; i <= kDescriptionLines; ++i)
        description += "Radek " + std::to_string(i) + " popisu lesni mytiny.\r";
    SetText(w.Location(1).description, kDescriptionSize, Utf8ToCp852(description));
    w.Location(1).exits[0] = 1;
    w.Location(1).items[0] = 1;
    w.Item(1, Utf8ToCp852("Lano"));
    w.Intro(Utf8ToCp852("Vítej ve hře.\r"));
    w.Ending(Utf8ToCp852("Konec."));
    WritePackedWorld(w, directory + "/", Utf8ToCp852(kLogoText + "\r\n\r\n  ukázkový svět\r\n"));
    std::string help;
    for (const std::string& line : kHelpLines) help += line + "\r\n";
    WriteHelpText(directory + "/", Utf8ToCp852(help));
}

}  // namespace vartomel::testing

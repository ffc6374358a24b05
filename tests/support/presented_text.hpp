#pragma once
// What the player last saw on the scripted console: the characters of count
// cells from (column, row) on, row by row.

#include <string>

#include "platform/scripted_console.hpp"

namespace vartomel::testing {

inline std::string PresentedText(const ScriptedConsole& console, int column, int row,
                                 std::size_t count) {
    std::string text;
    auto index = static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
    for (std::size_t i = 0; i < count && index < console.PresentedCells().size(); ++i, ++index)
        text += static_cast<char>(console.PresentedCells()[index].character);
    return text;
}

}  // namespace vartomel::testing

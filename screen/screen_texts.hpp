#pragma once
// The fixed texts of the screen and keyboard subsystem, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kExitsTitle = Cp852("Můžež jít na");
inline constexpr auto kCpuTitle = Cp852("Co si myslí CPU");
inline constexpr auto kClockTitle = Cp852("Čas hry");
inline constexpr auto kVisibleTitle = Cp852("Vidíš tyto věci");
inline constexpr auto kInventoryTitle = Cp852("Inventář");
inline constexpr auto kStatusLine =
    Cp852("F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. ");
inline constexpr auto kWaiting = Cp852("Čekám na rozkazy.");
inline constexpr auto kHelpTitle = Cp852("HELP");

}  // namespace vartomel::texts

#pragma once
// The fixed texts of the screen and keyboard subsystem, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kExitsTitle = "Můžež jít na"_cp852;
inline constexpr auto kCpuTitle = "Co si myslí CPU"_cp852;
inline constexpr auto kClockTitle = "Čas hry"_cp852;
inline constexpr auto kVisibleTitle = "Vidíš tyto věci"_cp852;
inline constexpr auto kInventoryTitle = "Inventář"_cp852;
inline constexpr auto kStatusLine =
    "F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. "_cp852;
inline constexpr auto kWaiting = "Čekám na rozkazy."_cp852;

}  // namespace vartomel::texts

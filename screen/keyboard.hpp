#pragma once
// All keyboard input goes through ReadKeyWithClock, which keeps the game
// clock in its panel running while it waits.

#include <cstdint>

#include "screen/display.hpp"

namespace vartomel {

// Thrown by a key wait when the player asked to leave (Ctrl-C, a closed
// terminal, the end of a scripted run); the game then ends as END ends it.
struct QuitRequested {};

// Waits for one key and returns its character, or 0 for a key without one,
// whose scan code it leaves in ExtendedKeyCode (0 after an ordinary key).
// While it waits the clock is redrawn whenever its second changes.
std::uint8_t ReadKeyWithClock(Display& display);

// Draws the time elapsed since the game started as HH:MM:SS, modulo 24 hours.
void ShowClock(Display& display);

// The elapsed time ShowClock shows, for a start hour and minute and the time now.
TimeOfDay ElapsedGameTime(std::uint16_t startHour, std::uint16_t startMinute, TimeOfDay now);

}  // namespace vartomel

#pragma once
// The fixed texts of game control, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kRefusal = Cp852("Sorry, ale tohle nechápu. Zmáčkni klávesu.");
inline constexpr auto kRefusalRemark = Cp852(":Je to blbec");

// Save and load, in the CPU panel.
inline constexpr auto kPositionSaved = Cp852("Pozice byla úspěšně uložena");
inline constexpr auto kNoPositionFound = Cp852("Žádná pozice nebyla nalezena !");
// A save that could not be written, followed by one of the reasons below.
inline constexpr auto kPositionNotSaved = Cp852("Pozici se nepodařilo uložit: ");
inline constexpr auto kReasonDiskFull = Cp852("disk je plný");
inline constexpr auto kReasonWriteError = Cp852("chyba zápisu");
inline constexpr auto kReasonReadError = Cp852("chyba čtení");
inline constexpr auto kReasonAccessDenied = Cp852("přístup odepřen");
inline constexpr auto kReasonFileMissing = Cp852("chybí soubor");
inline constexpr auto kReasonNoMemory = Cp852("nedostatek paměti");
// At start, a saved position that cannot be loaded, followed by the name
// of the folder it was moved to.
inline constexpr auto kSaveSetAside = Cp852("Pozice odložena: ");
// At start, in a folder whose file system cannot lock: a second game
// started there is not refused.
inline constexpr auto kSecondGameNotKeptOut =
    Cp852("Složku nelze zamknout: druhou hru v ní nic nezastaví");

// The closing lines, each from the left edge of its own row.
inline constexpr auto kCreditProgram = Cp852("vartomel - engine textových her pro terminál");
inline constexpr auto kCreditTexts =
    Cp852("Texty, místa a postavy patří světu, který jsi právě hrál.");
inline constexpr auto kDisclaimerStart =
    Cp852("Místa a postavy v této hře jsou smyšlené a jakákoli podobnost s ");
inline constexpr auto kDisclaimerEnd =
    Cp852("existujícími lidmi a místy je neumyslná a čistě náhodná.");
inline constexpr auto kVersion = Cp852("V 3.0");
inline constexpr auto kDemo = Cp852(" TOTO JE DEMO !!!!!! ");

}  // namespace vartomel::texts

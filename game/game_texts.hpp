#pragma once
// The fixed texts of game control, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kRefusal = "Sorry, ale tohle nechápu. Zmáčkni klávesu."_cp852;
inline constexpr auto kRefusalRemark = ":Je to blbec"_cp852;

// The closing lines, each from the left edge of its own row.
inline constexpr auto kCreditProgram = "vartomel - engine textových her pro terminál"_cp852;
inline constexpr auto kCreditTexts = "Texty, místa a postavy patří světu, který jsi právě hrál."_cp852;
inline constexpr auto kDisclaimerStart =
    "Místa a postavy v této hře jsou smyšlené a jakákoli podobnost s "_cp852;
inline constexpr auto kDisclaimerEnd = "existujícími lidmi a místy je neumyslná a čistě náhodná."_cp852;
inline constexpr auto kVersion = "V 3.0"_cp852;
inline constexpr auto kDemo = " TOTO JE DEMO !!!!!! "_cp852;

}  // namespace vartomel::texts

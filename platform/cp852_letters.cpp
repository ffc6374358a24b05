/*
 * Folds each byte by table, capitals first, then diacritics: ř, Ř, R.
 */
#include "platform/cp852_letters.hpp"

namespace vartomel {

std::string Cp852PlainCapitals(std::string_view text) {
    std::string plain(text);
    for (char& c : plain) c = Cp852StripDiacritics(Cp852UpperCase(c));
    return plain;
}

}  // namespace vartomel

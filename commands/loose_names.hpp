#pragma once
// The second, looser look at a name, for when the exact rules of names find
// nothing: the name as a Czech player types it. Case does not count, for the
// Czech letters too (PAŘEZ for Pařez); diacritics do not count (parez); any
// word of a name of several words will do (kámen for Mlýnský kámen); and a
// word may differ from the name's word in its Czech ending (svíčku for
// Svíčka, lípu for Lípa).
//
// The exact rules always go first, over every list they search; only when
// they find nothing are the same lists searched again in the same order
// with these passes. So what the exact rules find never changes.

#include <string_view>

namespace vartomel {

enum class LoosePass {
    kWord,       // the text is a word of the name
    kWordStart,  // the text, three characters or more, begins a word of the name
    kEnding,     // the text and a word of the name differ only in their endings
};

inline constexpr LoosePass kLoosePasses[] = {LoosePass::kWord, LoosePass::kWordStart,
                                             LoosePass::kEnding};

// Whether the typed text fits the candidate's name in the given pass, case
// and diacritics aside. A Czech ending is what follows the part both words
// share: each may have up to two letters after it, and the shared part must
// be three letters or more. An empty text never fits.
bool LooselyMatches(std::string_view candidateName, std::string_view text, LoosePass pass);

}  // namespace vartomel

#pragma once
// Text records: a TextBlock is one 2000-byte record of a text record file;
// the text runs to its first zero byte (or the end of the record).

#include <array>
#include <cstdint>

namespace vartomel {

inline constexpr std::size_t kTextBlockSize = 2000;

// How many records of zvlpro.dta and of pouzij.dta each item has: its staged
// examine and staged use texts.
inline constexpr int kStagedExamineGroup = 3;
inline constexpr int kStagedUseGroup = 5;
using TextBlock = std::array<std::uint8_t, kTextBlockSize>;

// The record of other.dta: the intro text, then the ending text.
struct StoryTexts {
    TextBlock intro;
    TextBlock ending;
};
static_assert(sizeof(StoryTexts) == 4000);

// A record of deaditem.dta: the texts for a death by taking, using and examining the item.
struct DeathTexts {
    TextBlock take;
    TextBlock use;
    TextBlock examine;
};
static_assert(sizeof(DeathTexts) == 6000);

}  // namespace vartomel

#pragma once
// How much of the plain text files shown on the screen the game reads. The
// logo screen and the closing lines show no more than this, and the world
// checker refuses a longer logo and warns of longer closing lines; the limits
// sit below both so that the checker needs no screen code.

#include <cstddef>

namespace vartomel {

// The logo file is read into a buffer of this size; bytes beyond it are not shown.
inline constexpr std::size_t kLogoBufferSize = 20000;

// The help viewer's frame shows this many lines of help.txt; a world's help
// is held to lines this long, which leave a column free before the frame.
inline constexpr std::size_t kHelpLinesShown = 38;
inline constexpr std::size_t kHelpLineWidth = 76;

// Of the world's closing lines (closing.txt) the game shows this many, each
// cut to this many characters: the 80 by 25 screen the game leaves behind.
inline constexpr std::size_t kClosingLinesShown = 25;
inline constexpr std::size_t kClosingLineWidth = 80;

}  // namespace vartomel

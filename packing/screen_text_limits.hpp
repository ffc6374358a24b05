#pragma once
// How much of the plain text files shown on the screen the game reads. The
// logo screen shows no more than this, and the world checker refuses a longer
// logo; the limit sits below both so that the checker needs no screen code.

#include <cstddef>

namespace vartomel {

// The logo file is read into a buffer of this size; bytes beyond it are not shown.
inline constexpr std::size_t kLogoBufferSize = 20000;

}  // namespace vartomel

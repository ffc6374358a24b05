#pragma once
// Memory the C library's heap holds free, given back to the system.

namespace vartomel {

// The start-up's buffers (unpacking, the world's fingerprint, the copies of
// a new game) are freed before the first prompt, but the heap keeps the
// pages they touched unless they lie at its top; this gives back every
// whole free page, so that the game waits at its prompt in the memory it
// uses.
void ReturnFreeMemory() noexcept;

}  // namespace vartomel

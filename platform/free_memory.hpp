#pragma once
// Memory the start-up touched and no longer uses, given back to the system.

namespace vartomel {

// The start-up's buffers (unpacking, the world's fingerprint, the copies of
// a new game) are freed before the first prompt, but the heap keeps the
// pages they touched unless they lie at its top, and the main thread's
// stack keeps every page its deepest call touched (the terminal
// description's reading takes some 30 kB). This gives back every whole free
// page of the heap, and the stack's pages well below the caller's frame;
// called from a shallow frame, so that the game waits at its prompt in the
// memory it uses.
void ReturnFreeMemory() noexcept;

}  // namespace vartomel

#pragma once
// The demo world as the build made it (worlds/demo built into the build
// tree, where `vartomel --demo` finds it), and a copy of it for a test to
// play in.

#include <filesystem>
#include <string>

namespace vartomel::testing {

inline std::filesystem::path BuiltDemo() {
    return VARTOMEL_DEMO_BUILT;
}

// Copies the built demo's files into dir.
inline void CopyBuiltDemo(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(BuiltDemo()))
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
}

}  // namespace vartomel::testing

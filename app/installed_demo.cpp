/*
 * Finds the installed demo world and the player's own copy of it, and brings that copy up to date
 * before play. PreparePlayerDemo ties the two path functions together: both folders are worked out
 * first, then the installed one must hold a world, and only then is anything written to disk.
 */
#include "app/installed_demo.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "game/world_presence.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

// Normalises the path and ends it in one separator, so file names can be appended directly:
// /usr/bin/../share/demo becomes /usr/share/demo/. The empty test comes first because back() needs
// a character.
std::string AsDirectory(std::filesystem::path path) {
    std::string dir = path.lexically_normal().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

std::string InstalledDemoDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw RuntimeError(RuntimeErrorFromErrno(error.value(), kPathNotFound), "read",
                           "/proc/self/exe", "where is the program? " + error.message());
    return AsDirectory(program.parent_path() / VARTOMEL_DEMO_FROM_PROGRAM);
}

std::string PlayerDemoDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty value fails this test too, its first character being the terminating zero, and HOME
    // is tried instead.
    if (dataHome != nullptr && dataHome[0] == '/')
        return AsDirectory(std::filesystem::path(dataHome) / "vartomel" / "demo");
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        throw RuntimeError(kPathNotFound, "find", "the demo's folder",
                           "neither XDG_DATA_HOME nor HOME names an absolute path");
    return AsDirectory(std::filesystem::path(home) / ".local" / "share" / "vartomel" / "demo");
}

std::string PreparePlayerDemo() {
    const std::string copy = PlayerDemoDirectory();
    const std::string installed = InstalledDemoDirectory();
    // Tested before the folder is created, so a failure here leaves no empty demo folder behind.
    if (!HoldsWorld(installed))
        throw RuntimeError(kPathNotFound, "find", installed,
                           "no installed demo world there; from the source tree, scripts/play "
                           "plays the demo");
    std::error_code error;
    std::filesystem::create_directories(copy, error);
    if (error)
        throw RuntimeError(RuntimeErrorFromErrno(error.value(), kAccessDenied), "create", copy,
                           error.message());
    // Every start: a copy cut short is completed, and one made from an older
    // installed demo takes the new one; an up-to-date copy is only compared.
    RefreshShippedWorld(installed, copy);
    return copy;
}

}  // namespace vartomel

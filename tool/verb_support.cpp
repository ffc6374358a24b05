#include "tool/verb_support.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "packing/data_file_table.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

namespace {

// "1 location", "2 locations".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool KeepGamesOut(FileLock& lock, const std::string& dir, std::string_view doing,
                  std::ostream& err) {
    std::error_code missing;
    if (!std::filesystem::is_directory(dir, missing) ||
        lock.TryLock(PathIn(WithSeparator(dir), DataFile::kLock)))
        return true;
    err << "vartomel-world: a game is playing in " << dir << "; end it before " << doing
        << " there\n";
    return false;
}

std::string WorldCounts(const SourceWorld& source) {
    return Counted(source.locations.size(), "location", "locations") + ", " +
           Counted(source.items.size(), "item", "items") + ", " +
           Counted(source.creatures.size(), "creature", "creatures");
}

}  // namespace vartomel

/*
 * Small helpers the verbs share: completing a folder name, writing a whole file in one block, and
 * wording the counts of a world's records.
 */
#include "authoring/verb_support.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/record_file.hpp"

namespace vartomel {

namespace {

// "1 location", "2 locations".
std::string Counted(std::size_t count, const char* one, const char* many) {
    // Exactly 1 takes the singular, so 0 gives "0 items".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// An empty dir becomes "/", the root, so the current folder has to be passed as ".".
std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

void WriteBytesFile(const std::string& path, std::string_view bytes) {
    RecordFile file(path);
    file.Create(1);
    file.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    file.Close();
}

std::string WorldCounts(const SourceWorld& source) {
    return Counted(source.locations.size(), "location", "locations") + ", " +
           Counted(source.items.size(), "item", "items") + ", " +
           Counted(source.creatures.size(), "creature", "creatures");
}

}  // namespace vartomel

/*
 * Derives a packed file's name by replacing a final .dta with .kpf, or appending .kpf where there
 * is none.
 */
#include "packing/data_file_table.hpp"

namespace vartomel {

std::string PackedName(DataFile file) {
    std::string name(NameOf(file));
    constexpr std::string_view kPlain = ".dta";
    if (name.size() >= kPlain.size() &&
        name.compare(name.size() - kPlain.size(), kPlain.size(), kPlain) == 0)
        name.resize(name.size() - kPlain.size());
    return name + ".kpf";
}

}  // namespace vartomel

#pragma once
// The members of the two packed sets as bare names ("lokace"), for tests
// that write or look for their plain (".dta") and packed (".kpf") files.

#include <span>
#include <string_view>
#include <vector>

#include "packing/data_file_table.hpp"

namespace vartomel::testing {

inline std::vector<std::string_view> Stems(std::span<const DataFile> files) {
    std::vector<std::string_view> stems;
    for (const DataFile file : files) {
        const std::string_view name = NameOf(file);
        stems.push_back(name.substr(0, name.find('.')));
    }
    return stems;
}

inline const std::vector<std::string_view> kWorldFileStems = Stems(kWorldSet);
inline const std::vector<std::string_view> kSaveFileStems = Stems(kSaveSet);

}  // namespace vartomel::testing

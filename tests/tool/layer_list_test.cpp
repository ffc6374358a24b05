// The layers are listed once, in layers.txt: the build makes the libraries
// from it and scripts/check-layers checks the includes against it; the table
// "Layers" of docs/architecture.md must name the same folders, targets and
// links, in the same order (app/, which is no layer, aside).

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct Layer {
    std::string folder, target, links;
    bool operator==(const Layer&) const = default;
};

void PrintTo(const Layer& layer, std::ostream* out) {
    *out << layer.folder << " (" << layer.target << ") links: " << layer.links;
}

std::vector<Layer> ListedLayers() {
    std::vector<Layer> layers;
    std::istringstream list(testing::ReadText(kRoot / "layers.txt"));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Layer layer;
        std::string kind, link;
        fields >> layer.folder >> layer.target >> kind;
        while (fields >> link)
            if (link != "-") layer.links += (layer.links.empty() ? "" : " ") + link;
        layers.push_back(layer);
    }
    return layers;
}

// A row of the table: | `folder/` (`target`...) | holds | links (remarks) |,
// its links comma-separated, "—" for none, remarks in parentheses.
std::vector<Layer> DescribedLayers() {
    std::vector<Layer> layers;
    std::istringstream doc(testing::ReadText(kRoot / "docs" / "architecture.md"));
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.starts_with("| Layer (target) |")) inTable = true;
        if (inTable && line.empty()) break;
        if (!inTable || !line.starts_with("| `")) continue;
        const std::size_t folderEnd = line.find("/`", 3);
        if (folderEnd == std::string::npos) continue;
        Layer layer;
        layer.folder = line.substr(3, folderEnd - 3);
        if (layer.folder == "app") continue;
        const std::size_t targetStart = line.find("(`", folderEnd) + 2;
        layer.target = line.substr(targetStart, line.find('`', targetStart) - targetStart);
        std::string links = line.substr(line.rfind(" | ", line.size() - 3) + 3);
        links = links.substr(0, links.find_first_of("(|"));
        std::istringstream names(links);
        for (std::string name; std::getline(names, name, ',');) {
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            if (!name.empty() && name != "—")
                layer.links += (layer.links.empty() ? "" : " ") + name;
        }
        layers.push_back(layer);
    }
    return layers;
}

TEST(LayerList, TheArchitectureTableFollowsTheList) {
    const std::vector<Layer> listed = ListedLayers();
    ASSERT_GE(listed.size(), 10U);
    EXPECT_EQ(DescribedLayers(), listed);
    for (const Layer& layer : listed)
        EXPECT_TRUE(fs::is_directory(kRoot / layer.folder)) << layer.folder;
}

}  // namespace
}  // namespace vartomel

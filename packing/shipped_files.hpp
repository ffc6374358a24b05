#pragma once
// The files of a data directory as they lie there while no game runs, in two
// shipments: what a world ships with (its packed files, its zero-run table,
// the logo, the help, the closing lines and the engine texts) and what a
// saved position is made of (the packed save files, their zero-run table and
// the fingerprint of the world it was saved in). The game's start, the copy of an installed world,
// the headless player's copy of a world and the web page's list of files to
// fetch and keep all take their names from here.

#include <string>
#include <vector>

#include "packing/data_file_table.hpp"

namespace vartomel {

enum class Shipment {
    kWorld,
    kSavedPosition,
};

struct ShippedFile {
    DataFile file;
    std::string name;  // on disk: the packed name of a member of a packed set
};

// The name a file of the table has while no game runs: "lokace.kpf" for a
// member of a packed set, its own name for any other file.
std::string ShippedName(DataFile file);

// Whether the file is one of the shipment's.
bool IsShippedWith(Shipment shipment, DataFile file);

// The shipment's files in the order of the table of data files.
std::vector<ShippedFile> ShippedFiles(Shipment shipment);

// The manifest of a built world, beside its files: the names of the world's
// shipped files it holds, its title, its intro and its logo, as the web page
// and its gallery read them (compile/world_manifest.hpp). The game never
// reads it, so it is no file of the table.
inline constexpr const char* kWorldManifestName = "world.json";

}  // namespace vartomel

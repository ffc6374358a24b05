// Makes seeds of the save-set target from real saved positions: plays the
// fixed world with a key script that saves (one of the game's own SAVE or
// F2, or the save at the script's end), then writes the save set the game
// leaves as two inputs of the target (save_set.hpp): OUT-packed, the packed
// files and datasave.cfg as the game wrote them, and OUT-plain, the plain
// files they unpack to.
//   save_set_seeds SCRIPT OUT

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/save_set.hpp"
#include "fuzz/world_play.hpp"
#include "platform/file_system.hpp"

namespace {

using namespace vartomel;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fuzz::Finding("cannot read", path);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_set_seeds SCRIPT OUT\n");
        return 2;
    }
    const std::string out = argv[2];
    const auto script = fuzz::ReadScript(ReadAll(argv[1]), fuzz::ScriptSource::kInput);
    if (!script) {
        std::fprintf(stderr, "save_set_seeds: %s is no key script\n", argv[1]);
        return 2;
    }
    const std::string& dir = fuzz::EmptyScratchFolder();
    fuzz::WriteWorld(dir, fuzz::FixedWorld());
    fuzz::PlayChecked(dir, *script);
    if (!FileExists(dir + PackedName(kSaveSet[0]))) {
        std::fprintf(stderr, "save_set_seeds: %s saves no position\n", argv[1]);
        return 1;
    }

    std::array<std::string, kSaveSet.size()> packed;
    std::array<std::string_view, kSaveSet.size()> packedViews;
    for (std::size_t k = 0; k < kSaveSet.size(); ++k) {
        packed[k] = ReadAll(dir + PackedName(kSaveSet[k]));
        packedViews[k] = packed[k];
    }
    const std::string table = ReadAll(PathIn(dir, DataFile::kSaveRunTable));
    const auto plain = fuzz::DecodeSaveSet(packedViews, table);
    if (!plain) fuzz::Finding("the game saved a set it cannot unpack");
    // The game's own sets carry the fixed world's fingerprint.
    fuzz::WriteScratchFile(out + "-packed",
                           fuzz::SaveSetInputBytes(fuzz::SaveSetForm::kPacked, packed, table));
    fuzz::WriteScratchFile(out + "-plain",
                           fuzz::SaveSetInputBytes(fuzz::SaveSetForm::kPlain, *plain));
    return 0;
}

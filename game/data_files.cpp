/*
 * Sets up what a run of the game works with and closes files again afterwards. The buffers belong
 * to the Game passed in, and so do the file bindings, which are built from its DataDir; that
 * string must therefore be filled before the files are bound. Allocating the buffers and binding
 * the files do not depend on each other.
 */
#include "game/data_files.hpp"

namespace vartomel {

void AllocateBuffers(Game& game) {
    GameBuffers& b = game.buffers;
    // The byte arrays made here start zero-filled, because make_unique value-initialises them. A
    // second call would free the earlier buffers and leave pointers into them dangling.
    b.hero = std::make_unique<HeroRecord>();
    b.currentLocation = std::make_unique<GameBuffers::Bytes<5290>>();
    b.spareLocationA = std::make_unique<GameBuffers::Bytes<5290>>();
    b.spareLocationB = std::make_unique<GameBuffers::Bytes<5290>>();
    b.items = std::make_unique<GameBuffers::Bytes<23500>>();
    b.deathTexts = std::make_unique<GameBuffers::Bytes<6000>>();
    b.storyTexts = std::make_unique<GameBuffers::Bytes<4000>>();
    b.nogouText = std::make_unique<GameBuffers::Bytes<2000>>();
    b.seberText = std::make_unique<GameBuffers::Bytes<2000>>();
    b.creature = std::make_unique<GameBuffers::Bytes<2258>>();
    b.deadsText = std::make_unique<GameBuffers::Bytes<2000>>();
    b.zvlpouText = std::make_unique<GameBuffers::Bytes<2000>>();
    b.pouzijText = std::make_unique<GameBuffers::Bytes<2000>>();
    b.examineText = std::make_unique<GameBuffers::Bytes<2000>>();
    b.logo = std::make_unique<GameBuffers::Bytes<20000>>();
}

void BindDataFiles(Game& game) {
    DataFiles& f = game.files;
    const std::string& dir = game.DataDir;
    // Directory and name are joined with nothing between them, so DataDir must end in its
    // separator: "world/" gives "world/lokace.dta", but "world" would give "worldlokace.dta".
    f.lokace.Bind(dir + "lokace.dta");
    f.geroj.Bind(dir + "geroj.dta");
    f.pred.Bind(dir + "pred.dta");
    f.pouzij.Bind(dir + "pouzij.dta");
    f.proz.Bind(dir + "proz.dta");
    f.seber.Bind(dir + "seber.dta");
    f.hra.Bind(dir + "hra.dta");
    f.deads.Bind(dir + "deads.dta");
    f.zvlpro.Bind(dir + "zvlpro.dta");
    f.zvlpou.Bind(dir + "zvlpou.dta");
    f.hlemzy.Bind(dir + "hlemzy.dta");
    f.deaditem.Bind(dir + "deaditem.dta");
    f.predh.Bind(dir + "predh.dta");
    f.hlemh.Bind(dir + "hlemh.dta");
    f.gerhra.Bind(dir + "gerhra.dta");
    f.dataCfg.Bind(dir + "data.cfg");
    f.dataSaveCfg.Bind(dir + "datasave.cfg");
    f.other.Bind(dir + "other.dta");
    f.nogou.Bind(dir + "nogou.dta");
}

void CloseOpenFiles(Game& game) {
    DataFiles& f = game.files;
    // The list holds pointers, so Close acts on the Game's own files.
    for (RecordFile* file : {&f.pouzij, &f.proz, &f.seber, &f.zvlpro, &f.zvlpou, &f.deads,
                             &f.deaditem, &f.hra, &f.hlemh, &f.gerhra}) {
        if (file->IsOpen()) file->Close();
    }
}

}  // namespace vartomel

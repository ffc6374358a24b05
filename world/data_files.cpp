#include "world/data_files.hpp"

namespace vartomel {

void BindDataFiles(DataFiles& f, const std::string& dir) {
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

void OpenTextFiles(DataFiles& f) {
    f.pouzij.Open(2000);
    f.proz.Open(2000);
    f.seber.Open(2000);
    f.deads.Open(2000);
    f.zvlpro.Open(2000);
    f.zvlpou.Open(2000);
    f.deaditem.Open(6000);
}

void CloseOpenFiles(DataFiles& f) {
    for (RecordFile* file : {&f.pouzij, &f.proz, &f.seber, &f.zvlpro, &f.zvlpou, &f.deads,
                             &f.deaditem, &f.hra, &f.hlemh, &f.gerhra}) {
        if (file->IsOpen()) file->Close();
    }
}

}  // namespace vartomel

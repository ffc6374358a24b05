#pragma once
// The nineteen data files of a run, bound to DataDir + name at start.

#include <string>

#include "platform/record_file.hpp"

namespace vartomel {

struct DataFiles {
    RecordFile lokace;       // base locations
    RecordFile geroj;        // base hero
    RecordFile pred;         // base items
    RecordFile pouzij;       // staged use texts
    RecordFile proz;         // examine texts
    RecordFile seber;        // take texts
    RecordFile hra;          // working locations
    RecordFile deads;        // death texts of places
    RecordFile zvlpro;       // staged examine texts
    RecordFile zvlpou;       // special use texts
    RecordFile hlemzy;       // base creatures
    RecordFile deaditem;     // death texts of items
    RecordFile predh;        // working items
    RecordFile hlemh;        // working creatures
    RecordFile gerhra;       // working hero
    RecordFile dataCfg;      // zero-run table of the world set
    RecordFile dataSaveCfg;  // zero-run table of the save set
    RecordFile other;        // intro and ending texts
    RecordFile nogou;        // refusal texts of barred exits
};

// Binds every file to dataDir + its name, in the order above.
void BindDataFiles(DataFiles& files, const std::string& dataDir);
// Opens the seven text files that stay open for the whole run.
void OpenTextFiles(DataFiles& files);
// Closes every file that is still open.
void CloseOpenFiles(DataFiles& files);

}  // namespace vartomel

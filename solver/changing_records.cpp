#include "solver/changing_records.hpp"

namespace vartomel {

std::vector<bool> RecordsThatCanChange(const WorldFiles& world) {
    const std::size_t records = world.locations.size();
    std::vector<bool> changing(records, false);
    const auto mark = [&](int number) {
        if (number >= 1 && static_cast<std::size_t>(number) <= records)
            changing[static_cast<std::size_t>(number) - 1] = true;
    };
    mark(world.hero.location.Get());
    for (const LocationRecord& record : world.locations) {
        for (const Int16LE& exit : record.exits) mark(exit.Get());
        for (const auto* list :
             {&record.examineTriggers, &record.useTriggers, &record.takeTriggers})
            for (const TriggerEntry& entry : *list) mark(entry.target.Get());
    }
    return changing;
}

}  // namespace vartomel

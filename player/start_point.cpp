#include "player/start_point.hpp"

#include <algorithm>

#include "commands/look.hpp"
#include "compile/world_compiler.hpp"
#include "game/default_handlers.hpp"
#include "session/new_game.hpp"
#include "source/nearest_word.hpp"
#include "source/source_reader.hpp"
#include "source/world_schema.hpp"
#include "source/yaml_value_reader.hpp"
#include "view/world_panels.hpp"
#include "world/locations.hpp"
#include "world/packed_list.hpp"

namespace vartomel {

namespace {

constexpr std::int64_t kHighestLocation = KeyOf(kLocationSchema, "number").highest;
constexpr std::int64_t kHighestItem = KeyOf(kItemSchema, "number").highest;

bool IsNumber(const std::string& name) {
    return !name.empty() && name.size() <= 6 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a location or item named by id or number: `kind` is
// "location" or "item", `ids` the world's ids of that kind by number - 1.
int NumberOf(const std::string& name, const char* kind, const std::vector<std::string>& ids,
             std::int64_t highest) {
    if (IsNumber(name)) {
        const long number = std::stol(name);
        const bool named =
            ids.empty() || (number >= 1 && static_cast<std::size_t>(number) <= ids.size() &&
                            !ids[static_cast<std::size_t>(number) - 1].empty());
        if (number < 1 || number > highest || !named)
            throw StartPointError(std::string("there is no ") + kind + " " + name +
                                  " in the world");
        return static_cast<int>(number);
    }
    if (ids.empty())
        throw StartPointError(std::string("a built world has no ids: name the ") + kind + " " +
                              Quoted(name) + " by its number, or give the world's source");
    const auto it = std::find(ids.begin(), ids.end(), name);
    if (it == ids.end()) {
        std::vector<std::string> known;
        for (const std::string& id : ids)
            if (!id.empty()) known.push_back(id);
        std::sort(known.begin(), known.end());
        throw StartPointError(std::string("unknown ") + kind + " " + Quoted(name) +
                              DidYouMean(name, known));
    }
    return static_cast<int>(it - ids.begin()) + 1;
}

}  // namespace

WorldIds SourceIds(const std::string& folder) {
    MessageLog log;
    WorldIds ids;
    try {
        const CompiledWorld compiled = CompileWorld(ReadWorldSource(folder, log), log);
        ids.locations = compiled.locationIds;
        ids.items = compiled.itemIds;
    } catch (const SourceStop&) {
    }
    return ids;
}

StartPoint ResolveStart(const ScriptStart& names, const WorldIds& ids) {
    StartPoint start;
    if (!names.from.empty())
        start.location = NumberOf(names.from, "location", ids.locations, kHighestLocation);
    if (names.with) {
        start.carried.emplace();
        if (names.with->size() >= kCarriedSlots)
            throw StartPointError("the hero carries at most " + std::to_string(kCarriedSlots - 1) +
                                  " items");
        for (const std::string& item : *names.with)
            start.carried->push_back(
                static_cast<ItemNumber>(NumberOf(item, "item", ids.items, kHighestItem)));
    }
    return start;
}

void PlaceHero(Game& game, const StartPoint& start) {
    World& world = game.world;
    if (start.location != 0) {
        const std::uint64_t locations = world.files[DataFile::kWorkingLocations].SizeInRecords();
        if (static_cast<std::uint64_t>(start.location) > locations)
            throw StartPointError("there is no location " + std::to_string(start.location) +
                                  " in the world: its locations are 1.." +
                                  std::to_string(locations));
        world.hero.location = static_cast<std::int16_t>(start.location);
    }
    if (start.carried) {
        // Each item is taken out of every place that lists it, as a take
        // would out of the place it lies in.
        const auto count =
            static_cast<std::int64_t>(world.files[DataFile::kWorkingLocations].SizeInRecords());
        for (std::int64_t n = 1; n <= count; ++n) {
            LocationRecord record;
            ReadLocation(world, n, record, "a location, to take the items given out of it");
            PackedList<Int16LE, std::extent_v<decltype(LocationRecord::items)>> items(record.items);
            bool changed = false;
            for (std::size_t k = items.Length(); k >= 1; --k)
                if (std::find(start.carried->begin(), start.carried->end(),
                              record.items[k - 1].Get()) != start.carried->end()) {
                    items.RemoveAt(k);
                    changed = true;
                }
            if (changed)
                WriteLocation(world, n, record, "a location, to take the items given out of it");
        }
        for (Int16LE& slot : world.hero.carried) slot = std::int16_t{0};
        for (std::size_t k = 0; k < start.carried->size(); ++k)
            world.hero.carried[k] = (*start.carried)[k];
    }
    // The location read as a move reads it, and the hero's record written
    // back with it.
    ReadLocation(
        world, world.hero.location.Get(), world.CurrentLocation,
        "location " + std::to_string(world.hero.location.Get()) + ", where the game begins");
    FlushLocationAndHero(world);
    TextScreen& screen = game.display.screen;
    DrawExitsPanel(world, screen);
    game.handlers->drawInventoryPanel(game, game.panels.InventoryScroll);
    game.handlers->drawVisiblePanel(game, game.panels.VisibleScroll);
    game.handlers->lookAround(game);
}

StartingHandlers::StartingHandlers(StartPoint start)
    : start_(std::move(start)), table_(DefaultGameHandlers()), quiet_(DefaultGameHandlers()) {
    quiet_.lookAround = [](Game&) {};
    table_.startNewGame = [this](Game& game, NewGameFrom from) {
        if (placed_ || from != NewGameFrom::kBaseFiles) {
            StartNewGame(game, from);
            return;
        }
        placed_ = true;
        // The world's own start is not looked around in: the game begins at the point.
        game.handlers = &quiet_;
        try {
            StartNewGame(game, from);
        } catch (...) {
            game.handlers = &table_;
            throw;
        }
        game.handlers = &table_;
        PlaceHero(game, start_);
    };
}

}  // namespace vartomel

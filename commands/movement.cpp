#include "commands/movement.hpp"

#include <string>
#include <type_traits>

#include "commands/command_table.hpp"
#include "commands/look.hpp"
#include "commands/not_found.hpp"
#include "commands/panels.hpp"
#include "commands/use.hpp"
#include "screen/keyboard.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "session/story_screens.hpp"
#include "view/message_panel.hpp"
#include "view/text_records.hpp"
#include "view/world_panels.hpp"
#include "world/locations.hpp"
#include "world/packed_list.hpp"

namespace vartomel {

namespace {

// Whether the hero carries item, looking from slot 1 up to the first empty slot.
bool CarriesBeforeFirstEmptySlot(const HeroRecord& hero, ItemNumber item) {
    for (std::size_t k = 1; k <= kCarriedSlots && hero.CarriedSlot(k) != 0; ++k)
        if (hero.CarriedSlot(k) == item) return true;
    return false;
}

// Whether any of the 500 slots holds item.
bool CarriesAnywhere(const HeroRecord& hero, ItemNumber item) {
    for (std::size_t k = 1; k <= kCarriedSlots; ++k)
        if (hero.CarriedSlot(k) == item) return true;
    return false;
}

// The first barrier entry whose item the hero carries, or none. The entry,
// not its refusal number, is the answer: a refusal of 0 is a damaged
// number like any other and must end the run, not let the hero through.
const BarrierEntry* BarrierRefusal(const LocationRecord& destination, const HeroRecord& hero) {
    if (destination.barriers[0].item.Get() <= 0) return nullptr;
    for (const BarrierEntry& barrier : destination.barriers) {
        if (barrier.item.Get() == 0) break;
        if (CarriesBeforeFirstEmptySlot(hero, barrier.item.Get())) return &barrier;
    }
    return nullptr;
}

void RefuseNoWay(Game& game) {
    ShowNotFound(game, EngineText::kNoWay, EngineText::kNoWayPrompt);
}

void ShowArrival(Game& game) {
    TextScreen& screen = game.display.screen;
    LookAround(game);
    DrawExitsPanel(game.world, screen);
    DrawVisibleFrame(screen, game.display.texts);
    RedrawVisiblePanel(game);
    DrawPromptPanel(screen, game.display.texts);
}

void DieOfDanger(Game& game) {
    ShowDangerText(game.world, game.messages, game.display, 1);
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    ShowPrompt(game.display, game.display.texts[EngineText::kDeathPrompt]);
    ReadKeyWithClock(game.display);
    StartAgainAfterDeath(game);
}

}  // namespace

void MoveHero(Game& game, int direction) {
    World& world = game.world;
    const std::int16_t exit = world.CurrentLocation.Exit(direction);
    if (exit < 0) {
        DrawMainScreen(game.display.screen, game.display.texts);
        ShowEnding(game);
        game.WorldEnded = true;
        return;
    }
    if (exit == 0) {
        RefuseNoWay(game);
        return;
    }

    FlushLocationAndHero(world);
    const std::string field = "exit " + std::string(DirectionLetter(direction)) + " of location " +
                              std::to_string(world.CurrentLocation.number.Get());
    ReadLocation(world, exit, world.SpareLocationB, field);
    if (const BarrierEntry* barrier = BarrierRefusal(world.SpareLocationB, world.hero)) {
        const LocationRecord& destination = world.SpareLocationB;
        const std::string of = " of barrier " + std::to_string(barrier - destination.barriers + 1) +
                               " of location " + std::to_string(destination.number.Get()) +
                               ", field barriers";
        ShowRefusalText(world, game.messages, game.display, barrier->refusalText.Get(), of);
        return;
    }
    world.CurrentLocation = world.SpareLocationB;
    world.hero.location = world.CurrentLocation.number.Get();
    ShowArrival(game);

    const ItemNumber required = world.CurrentLocation.dangers[0].requiredItem.Get();
    if (required == 0) return;
    if (!CarriesAnywhere(world.hero, required)) {
        DieOfDanger(game);
        return;
    }
    // The hero brought what the place asks for: the danger is passed for good
    // and the item is used at once.
    PackedList<DangerEntry, std::extent_v<decltype(LocationRecord::dangers)>>(
        world.CurrentLocation.dangers)
        .RemoveAt(1);
    game.command.UseFlag = true;
    UseItem(game, required);
}

}  // namespace vartomel

#include "studio/hero_trace.hpp"

#include "platform/cp852.hpp"
#include "solver/solver_game.hpp"
#include "source/json_string.hpp"

namespace vartomel {

namespace {

std::string IdOf(const std::vector<std::string>& ids, int number, const char* kind) {
    if (number >= 1 && static_cast<std::size_t>(number) <= ids.size())
        return ids[static_cast<std::size_t>(number) - 1];
    return kind + std::to_string(number);
}

const char* EndName(CommandEnd end) {
    switch (end) {
        case CommandEnd::kGoesOn:
            return "";
        case CommandEnd::kDeath:
            return "death";
        case CommandEnd::kEnding:
            return "ending";
        case CommandEnd::kError:
            return "error";
    }
    return "error";
}

}  // namespace

std::vector<HeroStep> TraceHero(const CompiledWorld& world, std::span<const std::string> commands) {
    SolverGame game(world.files, nullptr);
    const auto stepOf = [&](CommandEnd end) {
        const HeroRecord& hero = game.GameState().world.hero;
        HeroStep step;
        step.location = IdOf(world.locationIds, hero.location.Get(), "location ");
        for (const Int16LE& item : hero.carried) {
            if (item.Get() == 0) break;
            step.carried.push_back(IdOf(world.itemIds, item.Get(), "item "));
        }
        step.end = EndName(end);
        return step;
    };
    std::vector<HeroStep> steps{stepOf(CommandEnd::kGoesOn)};
    for (const std::string& command : commands) {
        const CommandOutcome outcome = game.Run(Utf8ToCp852(command));
        steps.push_back(stepOf(outcome.end));
        if (outcome.end != CommandEnd::kGoesOn) break;
    }
    return steps;
}

std::string HeroTraceJson(std::span<const HeroStep> steps) {
    std::string out = "[";
    for (const HeroStep& step : steps) {
        if (out.size() > 1) out += ",";
        out += "{\"location\":" + JsonString(step.location) + ",\"carried\":[";
        for (std::size_t k = 0; k < step.carried.size(); ++k)
            out += (k > 0 ? "," : "") + JsonString(step.carried[k]);
        out += "],\"end\":" + JsonString(step.end) + "}";
    }
    return out + "]";
}

}  // namespace vartomel

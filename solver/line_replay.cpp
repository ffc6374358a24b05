#include "solver/line_replay.hpp"

#include "platform/cp852.hpp"
#include "session/new_game.hpp"

namespace vartomel {

void LineReplay::Sink::Message(std::span<const std::string> lines) {
    for (const std::string& line : lines) text += Cp852ToUtf8(line) + "\n";
    text += "--\n";
}

LineReplay::LineReplay(const WorldFiles& world) : game_(world, &sink_) {}

void LineReplay::Restart() {
    StartNewGame(game_.GameState(), NewGameFrom::kBaseFiles);
    sink_.text.clear();
}

CommandOutcome LineReplay::Run(const std::string& command) {
    sink_.text.clear();
    return game_.Run(Utf8ToCp852(command));
}

CommandOutcome LineReplay::RunAll(const CommandList& commands) {
    CommandOutcome outcome;
    for (const std::string& command : commands) {
        outcome = Run(command);
        if (outcome.end != CommandEnd::kGoesOn) break;
    }
    return outcome;
}

std::string LineText(const CommandList& commands) {
    std::string text;
    for (std::size_t i = 0; i < commands.size(); ++i) text += (i ? ", " : "") + commands[i];
    return text.empty() ? "no command" : text;
}

}  // namespace vartomel

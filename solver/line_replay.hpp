#pragma once
// A line of play replayed on a new game of the world: the game's own new
// game from the world's base files (as a death or NEWGAME starts one), each
// command handed
// to the game as a key script types it (UTF-8, turned into code page 852
// as the editor does), on the solver's game (solver/solver_game.hpp), with
// the messages each command showed written down, one line of text a line and
// "--" after each message.

#include <cstddef>
#include <string>

#include "solver/solver.hpp"
#include "solver/solver_game.hpp"

namespace vartomel {

class LineReplay {
  public:
    explicit LineReplay(const WorldFiles& world);

    // A new game from the world's base files, in the same scratch folder.
    void Restart();
    // Runs one command; Messages() then holds what it showed.
    CommandOutcome Run(const std::string& command);
    // Runs the commands in turn and stops after the first one that ends the
    // game; the outcome of the last command run (goes on for none).
    CommandOutcome RunAll(const CommandList& commands);

    const std::string& Messages() const { return sink_.text; }
    SolverGame& Game() { return game_; }

  private:
    struct Sink final : MessageSink {
        void Message(std::span<const std::string> lines) override;
        std::string text;
    };
    Sink sink_;
    SolverGame game_;
};

// A line for a report: the commands separated by ", ".
std::string LineText(const CommandList& commands);

}  // namespace vartomel

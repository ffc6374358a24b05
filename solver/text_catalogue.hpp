#pragma once
// Every text record of a world that holds something to read, with a name for
// the report, and which of them the game has shown. A shown message is
// matched by its lines against the lines each record is cut into by the
// game's own cutting: texts of the same wording cannot be told apart, so
// showing one counts for all of them.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/solver_game.hpp"
#include "solver/stage_slicing.hpp"
#include "solver/world_names.hpp"

namespace vartomel {

class TextCatalogue final : public MessageSink {
  public:
    TextCatalogue(const WorldFiles& world, const WorldNames& names);
    void Message(std::span<const std::string> lines) override;
    // The names of the texts never shown, in the order of the files.
    std::vector<std::string> Unshown() const;
    // Counts as shown the staged texts of the counter's item and kind that
    // the counter's values from `value` down to 1 show.
    void StagesShown(const StageCounter& counter, std::uint8_t value);
    // Counts as shown what another catalogue of the same world saw shown.
    void TakeShown(const TextCatalogue& other);
    std::size_t Count() const { return labels_.size(); }

  private:
    // The text's number, or kNoText when it holds nothing to read.
    std::uint32_t Add(std::span<const std::uint8_t> text, bool wrapped, std::string label);

    // The text of each staged record (item × group + offset), kNoText for
    // one that holds nothing to read.
    static constexpr std::uint32_t kNoText = 0xFFFFFFFF;
    std::vector<std::uint32_t> stagedExamine_, stagedUse_;
    std::vector<std::string> labels_;
    std::vector<bool> shown_;
    std::unordered_multimap<std::string, std::uint32_t> byLines_;
    // The message being matched, joined (kept so that its room is reused).
    std::string joined_;
};

}  // namespace vartomel

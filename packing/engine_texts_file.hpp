#pragma once
// texts.txt, the file a world's own engine texts are built into, and the
// texts a run shows.
//
// The file is code page 852, one line a text: the key of the table of
// engine texts, '=', and the text up to the line's end, blanks kept. build
// writes the texts in the order of the table, each line ended by CR LF; a
// line may also end in LF alone, and the last one needs no line end. A line
// of another form, a key the table does not name or names twice, a control
// character, a text longer than its room or a file larger than any such
// file can be is damage: the game refuses the world at its start, naming the
// file and the line, as it refuses any other damaged world file, and check
// says the same. A world without the file shows today's texts.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "packing/engine_texts.hpp"

namespace vartomel {

// No texts file holds more: every key once with a text of its whole
// capacity, each on a line ended by CR LF.
inline constexpr std::size_t kMostEngineTextsFileBytes =
    kEngineTextCount * (LongestEngineTextKey() + 1 + kEngineTextCapacity + 2);

// The texts a world sets, by the table's order; the others are left empty.
using EngineTextValues = std::array<std::optional<std::string>, kEngineTextCount>;
// The line of the file each text was read from (1 for the first).
using EngineTextLines = std::array<std::size_t, kEngineTextCount>;

// What is wrong with a texts file: the line (1 for the first; 0 for the
// file as a whole) and what the line holds that it must not.
struct EngineTextsFault {
    std::size_t line = 0;
    std::string what;
};

// Reads the file's bytes into values, and the line of each into lines.
// Only its form is checked here, and not the room of each text
// (CharactersOverRoom): the checker tells each text that is too long, the
// game refuses the first.
std::optional<EngineTextsFault> ParseEngineTextsFile(std::string_view bytes,
                                                     EngineTextValues& values,
                                                     EngineTextLines& lines);

// How many characters a text is longer than the room its key has; 0 when it fits.
std::size_t CharactersOverRoom(EngineText text, std::string_view value);

// The file as build writes it.
std::string EngineTextsFileBytes(const EngineTextValues& values);

// The texts a run shows: the world's where it sets one, else today's. A
// world's text on the CPU panel's line is kept padded with blanks to the
// line's room, so that it covers what stood there before; today's texts
// are shown exactly as they always were.
class EngineTexts {
  public:
    std::string_view operator[](EngineText text) const {
        const std::size_t k = IndexOf(text);
        return set_[k] ? std::string_view(world_[k]) : TodaysText(text);
    }
    void Set(EngineText text, std::string value);
    // Back to today's texts alone.
    void Clear();

  private:
    std::array<std::string, kEngineTextCount> world_{};
    std::array<bool, kEngineTextCount> set_{};
};

// Reads the world's texts file at path into texts, when there is one; a
// damaged file is a RuntimeError naming it and its line. Without a file,
// texts are today's.
void LoadEngineTexts(const std::string& path, EngineTexts& texts);

}  // namespace vartomel

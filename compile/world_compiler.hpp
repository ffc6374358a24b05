#pragma once
// The compiler: a world source becomes the world's files. It assigns every
// number and record: location and item numbers (in the order of the source,
// each following the one before, unless the author pins one), death and
// refusal text records (in the order of first use, one record for the same
// text), stage counters from the number of staged texts, the creature
// records with the creatures of one location next to each other, each
// location's creature names, and the 0 that ends every list. An unknown id,
// a list over its capacity or a clash of pinned numbers is an error at its
// place in the source.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "compile/world_files.hpp"
#include "source/world_source.hpp"

namespace vartomel {

// Where in the source each record and field of the compiled files was
// written: (file, record, field) to a place, field "" for the record itself.
// The field under which the compiler notes the place of the raw bytes that
// wrote into a record.
inline constexpr const char* kRawField = "@raw";

class SourceLocator {
  public:
    void Note(DataFile file, std::size_t record, std::string field, SourcePlace at);
    // The place of the field, else of its record, else unknown.
    SourcePlace Find(DataFile file, std::size_t record, const std::string& field) const;

  private:
    std::map<std::tuple<DataFile, std::size_t, std::string>, SourcePlace> places_;
};

struct CompiledWorld {
    WorldFiles files;
    bool hasHelp = false, hasLogo = false;
    std::string help, logo;  // code page 852
    // Locations the source marks as templates, by number - 1.
    std::vector<bool> templates;
    // The ids of the locations and items by number - 1, and of the
    // creatures by record, for messages.
    std::vector<std::string> locationIds, itemIds, creatureIds;
    SourceLocator locator;
};

// Compiles the source; errors go to the log (the files are then incomplete).
// With noteplaces, the locator is filled for the checker's messages.
CompiledWorld CompileWorld(const SourceWorld& source, MessageLog& log, bool notePlaces = false);

// Numbers the death or refusal texts of the dangers or barriers in the order
// they come: a pinned entry takes its record, another entry the record of
// the same text if there is one, else the lowest free one.
class TextNumbering {
  public:
    // The number an entry without a pin would get.
    int WouldAssign(const std::string& text) const;
    int Assign(const std::string& text);
    // False when the record already holds another text.
    bool Place(int number, const std::string& text);
    // Record n - 1 holds text n; records no entry uses stay empty.
    const std::vector<std::string>& Records() const { return records_; }

  private:
    std::vector<std::string> records_;
    std::vector<bool> used_;
    std::unordered_map<std::string, int> numbers_;
};

// Number assignment for locations and items: the next number after the one
// before in the source, passing over numbers already taken or pinned.
class NumberAssignment {
  public:
    explicit NumberAssignment(int highest) : taken_(static_cast<std::size_t>(highest) + 1, false) {}
    // Reserves a pinned number first; false when it is taken already.
    bool Reserve(int number);
    // The number of the next entry in order: its pin, or the next free one
    // (0 when none is left).
    int Next(std::optional<int> pin);

  private:
    std::vector<bool> taken_;
    int next_ = 1;
};

}  // namespace vartomel

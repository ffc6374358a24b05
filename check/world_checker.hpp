#pragma once
// The checker's own class, shared by the files of its rules: the rules the
// engine relies on (world_check.cpp) and the warnings about what a player
// meets (world_check_play.cpp). Only those files include it.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "check/world_check.hpp"
#include "platform/cp852.hpp"
#include "source/format_sections.hpp"
#include "source/world_schema.hpp"
#include "world/packed_list.hpp"
#include "world/record_numbers.hpp"

namespace vartomel::check_detail {

inline bool HasEnd(const std::uint8_t* text, std::size_t size) {
    return std::find(text, text + size, std::uint8_t{0}) != text + size;
}

template <typename Entry, std::size_t N>
std::size_t ListLength(const Entry (&list)[N]) {
    std::size_t n = 0;
    while (n < N && !IsEmptyEntry(list[n])) ++n;
    return n;
}

// The message panel's width, MessagePanel::kLineWidth of the view (a test
// holds the two together): the columns a text's line is shown in.
inline constexpr std::size_t kMessagePanelWidth = 80;

inline std::string Entry(const char* field, std::size_t k) {
    return std::string(field) + "[" + std::to_string(k + 1) + "]";
}

class Checker {
  public:
    Checker(const CheckedWorld& world, MessageLog& log)
        : world_(world), w_(world.files), extent_(ExtentOf(world.files)), log_(log) {}
    void Run();

  private:
    // How many records each file of the world holds.
    static WorldExtent ExtentOf(const WorldFiles& w) {
        WorldExtent extent;
        ForEachWorldFile(w, [&](DataFile file, const auto& member) {
            if constexpr (kIsRecordVector<std::decay_t<decltype(member)>>)
                extent.Records(file) = static_cast<std::int64_t>(member.size());
            else
                extent.Records(file) = 1;
        });
        return extent;
    }

    bool Source() const { return world_.source != nullptr; }
    int Locations() const { return static_cast<int>(w_.locations.size()); }
    bool IsLocation(int n) const { return n >= 1 && n <= Locations(); }
    static bool IsItem(int n) { return n >= 1 && n <= kItemCount; }
    bool IsTemplate(int n) const {
        return IsLocation(n) && templates_[static_cast<std::size_t>(n)];
    }
    // Where what location n holds lies in play: there, or for a template in
    // each location a trigger copies it to.
    std::set<int> HomesOf(int n) const {
        if (!IsTemplate(n)) return {n};
        const auto it = targetsOf_.find(n);
        return it == targetsOf_.end() ? std::set<int>{} : it->second;
    }

    std::string LocationName(int n) const {
        if (Source() && IsLocation(n) &&
            !world_.source->locationIds[static_cast<std::size_t>(n) - 1].empty())
            return "location " + world_.source->locationIds[static_cast<std::size_t>(n) - 1];
        return "location " + std::to_string(n);
    }
    std::string ItemName(int n) const {
        if (!IsItem(n)) return "item " + std::to_string(n);
        const auto i = static_cast<std::size_t>(n) - 1;
        if (Source() && i < world_.source->itemIds.size() && !world_.source->itemIds[i].empty())
            return "item " + world_.source->itemIds[i];
        std::string_view name = w_.items.names[i].View();
        name = name.substr(0, name.find('\0'));
        return "item " + std::to_string(n) + (name.empty() ? "" : " (" + Cp852Shown(name) + ")");
    }
    std::string CreatureName(std::size_t record) const {
        if (Source() && record < world_.source->creatureIds.size())
            return "creature " + world_.source->creatureIds[record];
        return "creature record " + std::to_string(record);
    }
    static std::string Cp852Shown(std::string_view name);

    // The subject a message is about, for a source's messages, and where it
    // is in the files, for a world's.
    std::string Subject(DataFile file, std::size_t record) const {
        switch (file) {
            case DataFile::kBaseLocations:
                return LocationName(static_cast<int>(record) + 1);
            case DataFile::kBaseItems:
                return ItemName(static_cast<int>(record) + 1);
            case DataFile::kBaseCreatures:
                return CreatureName(record);
            case DataFile::kBaseHero:
                return "the hero";
            case DataFile::kStoryTexts:
                return "the intro and ending";
            default:
                return "record " + std::to_string(record) + " of " + std::string(NameOf(file));
        }
    }
    std::string Where(DataFile file, std::size_t record, const std::string& field) const {
        std::string where;
        if (file == DataFile::kBaseLocations) {
            where = LocationName(static_cast<int>(record) + 1) + " (record " +
                    std::to_string(record) + ")";
        } else if (file == DataFile::kBaseItems) {
            where = ItemName(static_cast<int>(record) + 1);
        } else if (file == DataFile::kBaseHero || file == DataFile::kStoryTexts) {
            where = "record 0";
        } else {
            where = (file == DataFile::kBaseCreatures ? "creature record " : "record ") +
                    std::to_string(record);
        }
        return field.empty() ? where : where + ", " + field;
    }
    void Report(Severity severity, DataFile file, std::size_t record, const std::string& field,
                const std::string& text) {
        SourceMessage message;
        message.severity = severity;
        message.section = format_section::OfFile(file);
        if (Source()) {
            message.file = world_.worldFile;
            message.at = world_.source->locator.Find(file, record, field);
            message.text = Subject(file, record) + ": " + text;
        } else {
            message.file =
                world_.dir + (world_.packed ? PackedName(file) : std::string(NameOf(file)));
            message.where = Where(file, record, field);
            message.text = text;
        }
        log_.Add(std::move(message));
    }
    void Error(DataFile file, std::size_t record, const std::string& field,
               const std::string& text) {
        Report(Severity::kError, file, record, field, text);
    }
    void Warning(DataFile file, std::size_t record, const std::string& field,
                 const std::string& text) {
        Report(Severity::kWarning, file, record, field, text);
    }
    void WorldWarning(const std::string& text) {
        log_.Add({Severity::kWarning,
                  Source() ? world_.worldFile : world_.dir.substr(0, world_.dir.size() - 1),
                  {},
                  {},
                  text});
    }

    // Every number of the record that indexes something, by the range rules
    // of world/record_numbers.hpp, which the game's check of a saved
    // position shares.
    template <typename Record>
    void Numbers(DataFile file, std::size_t record, const Record& numbered) {
        ForEachNumber(numbered, [&](NumberKind kind, int value, auto place) {
            if (InWorld(kind, value, extent_)) return;
            const NumberPlace at = place();
            Error(file, record, at.field, OutsideWorld(kind, value, extent_, at.what));
        });
    }
    void Text(DataFile file, std::size_t record, const std::string& field, const std::uint8_t* text,
              std::size_t size, const std::string& what) {
        if (!HasEnd(text, size))
            Error(file, record, field,
                  what + " has no end: a text holds at most " + std::to_string(kTextCapacity) +
                      " bytes and a zero byte");
    }
    template <typename Entry, std::size_t N>
    bool Capacity(std::size_t record, const char* field, const Entry (&list)[N],
                  std::size_t capacity, const std::string& what) {
        const std::size_t length = ListLength(list);
        if (length <= capacity) return true;
        Error(DataFile::kBaseLocations, record, field,
              "lists " + std::to_string(length) + " " + what + "; a location holds at most " +
                  std::to_string(capacity));
        return false;
    }

    void FindTemplates();
    void CheckHero();
    void CheckLocation(std::size_t record);
    void CheckItems();
    void CheckTextFiles();
    void CheckCreatures();
    void CheckHelpAndLogo();
    void CheckClosingLines();
    void CheckEngineTexts();
    void CheckReach();
    void CheckUseEffects();
    // What a player meets (world_check_play.cpp).
    void CheckItemsInTwoPlaces();
    void CheckCreaturesMentioned();
    void CheckCapitalLetters();
    void CheckNeededItems();
    // What the texts show (world_check_texts.cpp).
    void CheckTextsShown();
    void CheckCreaturePlaces();
    std::set<int> PlacesActing(int n) const;
    bool FiresExamineTrigger(int m, int n) const;
    // Lines the screen does not show as written (world_check_lines.cpp).
    void CheckLineWidths();
    void CheckLogoLines();
    void LineWidths(DataFile file, std::size_t record, const std::string& field,
                    const std::uint8_t* text, std::size_t size, const std::string& what,
                    bool wrapped);
    // Whether location n is a place of the world, item n an item of it (not
    // a gap of the numbering; compile/world_members.hpp).
    bool IsPlace(int n) const;
    bool IsWorldItemNumber(int n) const;
    inline static const std::vector<std::string> kNoIds{};

    const CheckedWorld& world_;
    const WorldFiles& w_;
    const WorldExtent extent_;
    MessageLog& log_;
    std::vector<bool> templates_;
    // For each template, the targets of the triggers that copy it.
    std::map<int, std::set<int>> targetsOf_;
};

}  // namespace vartomel::check_detail

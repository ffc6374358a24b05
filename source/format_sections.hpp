#pragma once
// The sections of docs/world-format.md that the tool's messages point an
// author to, by their anchors as a Markdown viewer makes them from the
// headings ("### Ids and numbers" is #ids-and-numbers). A message names one
// as "(see docs/world-format.md#ids-and-numbers)"; a test holds every anchor
// of this table to a heading of the document.

#include <string_view>

#include "packing/data_file_table.hpp"

namespace vartomel::format_section {

inline constexpr std::string_view kDocument = "docs/world-format.md";

inline constexpr std::string_view kAtAGlance = "worldyaml-at-a-glance";
inline constexpr std::string_view kClosingLines = "closing-lines";
inline constexpr std::string_view kEngineTexts = "engine-texts";
inline constexpr std::string_view kIds = "ids-and-numbers";
inline constexpr std::string_view kTexts = "texts";
inline constexpr std::string_view kHero = "the-hero";
inline constexpr std::string_view kLocations = "locations";
inline constexpr std::string_view kItems = "items";
inline constexpr std::string_view kCreatures = "creatures";
inline constexpr std::string_view kScreenFiles = "helptxt-and-logotxt";
inline constexpr std::string_view kRaw = "what-the-decompiler-adds";
inline constexpr std::string_view kFiles = "errors";

inline constexpr std::string_view kAll[] = {
    kAtAGlance, kClosingLines, kEngineTexts, kIds,         kTexts, kHero,
    kLocations, kItems,        kCreatures,   kScreenFiles, kRaw,   kFiles,
};

// The section that describes what a world file holds.
constexpr std::string_view OfFile(DataFile file) {
    switch (file) {
        case DataFile::kBaseLocations:
        case DataFile::kDangerTexts:
        case DataFile::kRefusalTexts:
            return kLocations;
        case DataFile::kBaseHero:
            return kHero;
        case DataFile::kBaseCreatures:
            return kCreatures;
        case DataFile::kHelp:
        case DataFile::kLogo:
            return kScreenFiles;
        case DataFile::kClosing:
            return kClosingLines;
        case DataFile::kStoryTexts:
            return kAtAGlance;
        case DataFile::kBaseItems:
        case DataFile::kStagedUseTexts:
        case DataFile::kExamineTexts:
        case DataFile::kTakeTexts:
        case DataFile::kStagedExamineTexts:
        case DataFile::kSpecialUseTexts:
        case DataFile::kItemDeathTexts:
            return kItems;
        default:
            return kFiles;
    }
}

}  // namespace vartomel::format_section

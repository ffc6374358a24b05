// The checker's warnings about lines the screen does not show as written:
// a line of a text wider than the message panel (a text shown line by line
// loses its end; a description, the intro and the ending wrap at the
// panel's width, which can fall inside a word), and the logo's empty lines,
// which the logo screen passes over. The texts are left as written (build
// keeps every byte): the author breaks the lines.

#include <algorithm>

#include "check/world_checker.hpp"

namespace vartomel::check_detail {

namespace {

// The lines of a text as the message panel cuts them: a carriage return or
// the zero byte ends a line, other bytes below 32 are passed over.
std::vector<std::string> Lines(const std::uint8_t* text, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size && text[i] != 0; ++i) {
        if (text[i] == 13)
            lines.emplace_back();
        else if (text[i] >= 32)
            lines.back() += static_cast<char>(text[i]);
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ';
}

// The word a cut at column `at` falls inside, or empty when it falls between words.
std::string WordCut(const std::string& line, std::size_t at) {
    if (at >= line.size() || IsBlank(line[at - 1]) || IsBlank(line[at])) return {};
    std::size_t from = at, to = at;
    while (from > 0 && !IsBlank(line[from - 1])) --from;
    while (to < line.size() && !IsBlank(line[to])) ++to;
    // A run of letters longer than a line is shown by its beginning.
    return line.substr(from, std::min<std::size_t>(to - from, 30));
}

}  // namespace

void Checker::LineWidths(DataFile file, std::size_t record, const std::string& field,
                         const std::uint8_t* text, std::size_t size, const std::string& what,
                         bool wrapped) {
    const std::vector<std::string> lines = Lines(text, size);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.size() <= kMessagePanelWidth) continue;
        const std::string which = "line " + std::to_string(k + 1) + " of " + what + " is " +
                                  std::to_string(line.size()) + " characters long";
        if (!wrapped) {
            Warning(file, record, field,
                    which + ": the message panel shows its first " +
                        std::to_string(kMessagePanelWidth) + " and cuts the rest; break the line");
            return;
        }
        for (std::size_t at = kMessagePanelWidth; at < line.size(); at += kMessagePanelWidth)
            if (const std::string word = WordCut(line, at); !word.empty()) {
                Warning(file, record, field,
                        which + ": the game wraps it at " + std::to_string(kMessagePanelWidth) +
                            " characters, inside the word \"" + Cp852Shown(word) +
                            "\"; break the line between words");
                return;
            }
    }
}

void Checker::CheckLineWidths() {
    const auto plain = [&](DataFile file, std::size_t record, const std::string& field,
                           const TextBlock& text, const std::string& what) {
        // A text without its end is an error already.
        if (HasEnd(text.data(), text.size()))
            LineWidths(file, record, field, text.data(), text.size(), what, false);
    };
    for (int n = 1; n <= Locations(); ++n) {
        if (!IsPlace(n)) continue;
        const auto r = static_cast<std::size_t>(n) - 1;
        const LocationRecord& l = w_.locations[r];
        if (HasEnd(l.description, kDescriptionSize))
            LineWidths(DataFile::kBaseLocations, r, "description", l.description, kDescriptionSize,
                       "the description", true);
        for (std::size_t k = 0; k < ListLength(l.dangers) && k < std::size(l.dangers); ++k) {
            const int text = l.dangers[k].deathText.Get();
            if (text >= 1 && static_cast<std::size_t>(text) <= w_.dangerTexts.size())
                plain(DataFile::kBaseLocations, r, Entry("dangers", k) + ".death",
                      w_.dangerTexts[static_cast<std::size_t>(text) - 1],
                      "danger " + std::to_string(k + 1) + "'s death text");
        }
        for (std::size_t k = 0; k < ListLength(l.barriers); ++k) {
            const int text = l.barriers[k].refusalText.Get();
            if (text >= 1 && static_cast<std::size_t>(text) <= w_.refusalTexts.size())
                plain(DataFile::kBaseLocations, r, Entry("barriers", k) + ".refusal",
                      w_.refusalTexts[static_cast<std::size_t>(text) - 1],
                      "barrier " + std::to_string(k + 1) + "'s refusal text");
        }
    }
    for (int n = 1; n <= kItemCount; ++n) {
        if (!IsWorldItemNumber(n)) continue;
        const auto i = static_cast<std::size_t>(n) - 1;
        for (auto [texts, field, what] :
             {std::tuple{&w_.takeTexts, "take", "the take text"},
              std::tuple{&w_.examineTexts, "examine", "the examine text"},
              std::tuple{&w_.specialUseTexts, "special_use", "the special_use text"}})
            if (i < texts->size()) plain(DataFile::kBaseItems, i, field, (*texts)[i], what);
        for (auto [group, stage, texts, field] :
             {std::tuple{static_cast<std::size_t>(kStagedExamineGroup), w_.items.examineStage[i],
                         &w_.stagedExamineTexts, "staged_examine"},
              std::tuple{static_cast<std::size_t>(kStagedUseGroup), w_.items.useStage[i],
                         &w_.stagedUseTexts, "staged_use"}})
            for (std::size_t o = 0; o < group && group * i + o < texts->size(); ++o) {
                // A source lists the texts from the last record the counter shows down to the
                // first.
                const std::string what =
                    o < stage ? std::string(field) + " text " + std::to_string(stage - o)
                              : std::string(field) + " record " + std::to_string(o + 1);
                plain(DataFile::kBaseItems, i, field, (*texts)[group * i + o], what);
            }
        if (i < w_.itemDeathTexts.size()) {
            const DeathTexts& d = w_.itemDeathTexts[i];
            plain(DataFile::kBaseItems, i, "death.take", d.take, "the take death text");
            plain(DataFile::kBaseItems, i, "death.use", d.use, "the use death text");
            plain(DataFile::kBaseItems, i, "death.examine", d.examine, "the examine death text");
        }
    }
    for (std::size_t c = 0; c < w_.creatures.size(); ++c)
        if (HasEnd(w_.creatures[c].text, sizeof w_.creatures[c].text))
            LineWidths(DataFile::kBaseCreatures, c, "text", w_.creatures[c].text,
                       sizeof w_.creatures[c].text, "the text", false);
    for (auto [text, field, what] : {std::tuple{&w_.storyTexts.intro, "intro", "the intro"},
                                     std::tuple{&w_.storyTexts.ending, "ending", "the ending"}})
        if (HasEnd(text->data(), text->size()))
            LineWidths(DataFile::kStoryTexts, 0, field, text->data(), text->size(), what, true);
}

// The logo screen ends a line at a line end and passes over the whole run of
// control bytes that follows it: an empty line after the first shows no row.
void Checker::CheckLogoLines() {
    if (!world_.logo) return;
    const std::string& logo = *world_.logo;
    // Empty lines are dropped once a line with something on it follows.
    std::vector<std::size_t> dropped, pending;
    std::size_t line = 1;
    bool empty = true;
    for (std::size_t i = 0; i < logo.size(); ++i) {
        const char c = logo[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < logo.size() && logo[i + 1] == '\n') ++i;
            if (empty && line > 1) pending.push_back(line);
            ++line;
            empty = true;
            continue;
        }
        empty = false;
        dropped.insert(dropped.end(), pending.begin(), pending.end());
        pending.clear();
    }
    if (dropped.empty()) return;
    const std::string file =
        Source() ? world_.logoFile : world_.dir + std::string(NameOf(DataFile::kLogo));
    log_.Warning(file, {static_cast<int>(dropped.front()), 1},
                 "line " + std::to_string(dropped.front()) +
                     " of the logo is empty, and the logo screen shows no row for an empty line "
                     "after another line (" +
                     std::to_string(dropped.size()) +
                     (dropped.size() == 1 ? " such line" : " such lines") +
                     " in all); write a space on it to keep the row");
}

}  // namespace vartomel::check_detail

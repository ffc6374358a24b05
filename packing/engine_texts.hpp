#pragma once
// Every text the engine itself writes on the screen, in one table: its key
// in a world's `texts:`, today's text (what a world that sets none shows)
// and the room the screen has for it. The game's lookup (EngineTexts), the
// file a world's texts are built into (engine_texts_file.hpp), the
// compiler, the checker, the decompiler, the editor's schema and the list
// in docs/world-format.md all come from it; nothing else spells an engine
// text. It sits below the screen and the toolchain, which both read it;
// the screen checks the rooms against its own geometry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/cp852.hpp"

namespace vartomel {

enum class EngineText : std::uint8_t {
    // The main screen.
    kExitsTitle,
    kCpuTitle,
    kClockTitle,
    kVisibleTitle,
    kInventoryTitle,
    kStatusLine,
    kWaiting,
    kHelpTitle,
    kLogoPrompt,
    // The story screens.
    kIntroPrompt,
    kEndingPrompt,
    kDeathPrompt,
    kPausePrompt,
    // A command the game does not understand, or cannot carry out.
    kRefusal,
    kRefusalRemark,
    kNoWay,
    kNoWayPrompt,
    kNothingToTake,
    kNothingToTakePrompt,
    kNothingHere,
    kNothingHerePrompt,
    kNothingCarried,
    kNothingCarriedPrompt,
    // Save and load.
    kPositionSaved,
    kNoPosition,
    kPositionNotSaved,
    kReasonDiskFull,
    kReasonWriteError,
    kReasonReadError,
    kReasonAccessDenied,
    kReasonFileMissing,
    kReasonNoMemory,
    kReasonStorageFull,
    kReasonStorageClosed,
    kReasonStorageUnanswered,
    kReasonStorageFailed,
    kSaveSetAside,
    // Take-back.
    kTakenBack,
    kNothingToTakeBack,
    kTakeBackAfterDeath,
    // The unpacking at the start and the packing at the end.
    kUnpacking,
    kPackingSave,
    // The closing lines of a world without its own.
    kCreditProgram,
    kCreditTexts,
    kDisclaimer,
    kDisclaimerEnd,
    kVersion,
    kDemo,
};

// Where a text stands on the screen: what its room is measured by.
enum class TextPlace : std::uint8_t {
    kTitle,         // a panel's or frame's title, in its top border between two blanks
    kCpuLine,       // the CPU panel's line (a world's text there is shown padded to the room)
    kCpuLineStart,  // the start of the CPU panel's line, before what the game adds
    kRow,           // a row of the screen, or its part from the text's column on
};

// The most bytes a text of the table takes in UTF-8, and so in code page 852.
inline constexpr std::size_t kEngineTextCapacity = 96;

// Rooms the table shares with the screen (screen/main_screen.cpp and the
// help frame check them against their geometry).
inline constexpr std::size_t kCpuLineRoom = 49;    // columns 19-67 of row 2
inline constexpr std::size_t kScreenRowRoom = 80;  // a whole row
inline constexpr std::size_t kSaveReasonRoom = 19;
// The name of the folder a saved position is set aside in, after save_set_aside.
inline constexpr std::size_t kSetAsideFolderLength = 28;
// What is kept after taken_back for the command taken back (a longer one is cut).
inline constexpr std::size_t kTakenBackCommandRoom = 30;

struct EngineTextEntry {
    EngineText text;
    // The key in `texts:` of world.yaml and in the world's texts file.
    std::string_view key;
    // Today's text, in code page 852.
    Cp852Text<kEngineTextCapacity> today;
    // The most characters the screen has room for.
    std::size_t room;
    TextPlace place;
    // Where the text is shown, in the author's words.
    std::string_view where;
};

namespace engine_text_detail {

// Cp852 into the table's one capacity. (Cp852 itself is not called here:
// clang rejects a call to a consteval function from a consteval template.)
template <std::size_t N>
consteval Cp852Text<kEngineTextCapacity> Today(const char (&utf8)[N]) {
    static_assert(N - 1 <= kEngineTextCapacity, "an engine text takes at most 96 bytes");
    if (utf8[N - 1] != '\0') throw "a text must end in its terminating zero";
    Cp852Text<kEngineTextCapacity> out;
    for (std::size_t i = 0; i < N - 1;) {
        const auto byte = UnicodeToCp852(cp852_detail::DecodeAt(utf8, N - 1, i));
        if (!byte) throw "a character of this text has no code page 852 byte";
        out.bytes[out.length++] = static_cast<char>(*byte);
    }
    return out;
}

}  // namespace engine_text_detail

// clang-format off
inline constexpr std::array<EngineTextEntry, 48> kEngineTexts = {{
    {EngineText::kExitsTitle, "exits_title", engine_text_detail::Today("Můžež jít na"),
     12, TextPlace::kTitle, "the title of the exits panel"},
    {EngineText::kCpuTitle, "cpu_title", engine_text_detail::Today("Co si myslí CPU"),
     16, TextPlace::kTitle, "the title of the CPU panel, left of the refusal's remark"},
    {EngineText::kClockTitle, "clock_title", engine_text_detail::Today("Čas hry"),
     8, TextPlace::kTitle, "the title of the clock panel"},
    {EngineText::kVisibleTitle, "visible_title", engine_text_detail::Today("Vidíš tyto věci"),
     43, TextPlace::kTitle, "the title of the panel of the things here"},
    {EngineText::kInventoryTitle, "inventory_title", engine_text_detail::Today("Inventář"),
     29, TextPlace::kTitle, "the title of the panel of the things carried"},
    {EngineText::kStatusLine, "status_line",
     engine_text_detail::Today("F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. "),
     79, TextPlace::kRow, "the status line at the foot of the screen"},
    {EngineText::kWaiting, "waiting", engine_text_detail::Today("Čekám na rozkazy."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel while it waits for a command"},
    {EngineText::kHelpTitle, "help_title", engine_text_detail::Today("HELP"),
     76, TextPlace::kTitle, "the title of the help frame"},
    {EngineText::kLogoPrompt, "logo_prompt",
     engine_text_detail::Today("Zmáčkni klávesu pro pokračování."),
     kScreenRowRoom, TextPlace::kRow, "the foot of the logo screen"},

    {EngineText::kIntroPrompt, "intro_prompt",
     engine_text_detail::Today("Zmáčkni klávesu pro START.                      "),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel under the intro"},
    {EngineText::kEndingPrompt, "ending_prompt",
     engine_text_detail::Today("Zmáčkni klávesu pro KONEC DEMA.                 "),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel under the ending"},
    {EngineText::kDeathPrompt, "death_prompt",
     engine_text_detail::Today("Bohužel jsi ZAŘVAL !  Zmáčkni klávesu."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel under a death text"},
    {EngineText::kPausePrompt, "pause_prompt",
     engine_text_detail::Today("To ještě není všechno. Zmáčkni něco.             "),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when a text goes on after a key"},

    {EngineText::kRefusal, "refusal",
     engine_text_detail::Today("Sorry, ale tohle nechápu. Zmáčkni klávesu."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when a command is not understood"},
    {EngineText::kRefusalRemark, "refusal_remark", engine_text_detail::Today(":Je to blbec"),
     16, TextPlace::kRow, "the CPU panel's top border from column 52, beside the refusal"},
    {EngineText::kNoWay, "no_way", engine_text_detail::Today("Tak tam to teda nejde."),
     kScreenRowRoom, TextPlace::kRow, "the message line when there is no exit that way"},
    {EngineText::kNoWayPrompt, "no_way_prompt",
     engine_text_detail::Today("Tak tam to teda nejde. Zmáčkni klávesu."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when there is no exit that way"},
    {EngineText::kNothingToTake, "nothing_to_take",
     engine_text_detail::Today("Nic takového na sebrání tu není."),
     kScreenRowRoom, TextPlace::kRow, "the message line when no such thing can be taken here"},
    {EngineText::kNothingToTakePrompt, "nothing_to_take_prompt",
     engine_text_detail::Today("Nic takového na sebrání tu není. Zmáčkni klávesu."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when no such thing can be taken here"},
    {EngineText::kNothingHere, "nothing_here", engine_text_detail::Today("Nic takového tu není."),
     kScreenRowRoom, TextPlace::kRow, "the message line when no such thing is here to examine"},
    {EngineText::kNothingHerePrompt, "nothing_here_prompt",
     engine_text_detail::Today("Nic takového tu není. Zmáčkni klávesu."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when no such thing is here to examine"},
    {EngineText::kNothingCarried, "nothing_carried",
     engine_text_detail::Today("Nic takového nemáš u sebe."),
     kScreenRowRoom, TextPlace::kRow, "the message line when the hero carries no such thing"},
    {EngineText::kNothingCarriedPrompt, "nothing_carried_prompt",
     engine_text_detail::Today("Nic takového nemáš u sebe. Zmáčkni klávesu."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when the hero carries no such thing"},

    {EngineText::kPositionSaved, "position_saved",
     engine_text_detail::Today("Pozice byla úspěšně uložena"),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel after a save"},
    {EngineText::kNoPosition, "no_position",
     engine_text_detail::Today("Žádná pozice nebyla nalezena !"),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel when there is no position to load"},
    {EngineText::kPositionNotSaved, "position_not_saved",
     engine_text_detail::Today("Pozici se nepodařilo uložit: "),
     kCpuLineRoom - kSaveReasonRoom, TextPlace::kCpuLineStart,
     "the CPU panel when a save failed, before its reason"},
    {EngineText::kReasonDiskFull, "reason_disk_full", engine_text_detail::Today("disk je plný"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved: the disk is full"},
    {EngineText::kReasonWriteError, "reason_write_error", engine_text_detail::Today("chyba zápisu"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved: a write failed"},
    {EngineText::kReasonReadError, "reason_read_error", engine_text_detail::Today("chyba čtení"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved: a read failed"},
    {EngineText::kReasonAccessDenied, "reason_access_denied",
     engine_text_detail::Today("přístup odepřen"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved: access was denied"},
    {EngineText::kReasonFileMissing, "reason_file_missing", engine_text_detail::Today("chybí soubor"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved: a file is missing"},
    {EngineText::kReasonNoMemory, "reason_no_memory", engine_text_detail::Today("nedostatek paměti"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved: memory ran out"},
    {EngineText::kReasonStorageFull, "reason_storage_full",
     engine_text_detail::Today("úložiště je plné"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved on the web page: its storage is full"},
    {EngineText::kReasonStorageClosed, "reason_storage_closed",
     engine_text_detail::Today("úložiště se zavřelo"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved on the web page: its storage closed"},
    {EngineText::kReasonStorageUnanswered, "reason_storage_unanswered",
     engine_text_detail::Today("úložiště neodpovídá"),
     kSaveReasonRoom, TextPlace::kRow,
     "after position_not_saved on the web page: its storage did not answer"},
    {EngineText::kReasonStorageFailed, "reason_storage_failed",
     engine_text_detail::Today("chyba úložiště"),
     kSaveReasonRoom, TextPlace::kRow, "after position_not_saved on the web page: its storage failed"},
    {EngineText::kSaveSetAside, "save_set_aside", engine_text_detail::Today("Pozice odložena: "),
     kCpuLineRoom - kSetAsideFolderLength, TextPlace::kCpuLineStart,
     "the CPU panel at the start when a saved position could not be loaded, before the "
     "folder it was moved to"},

    {EngineText::kTakenBack, "taken_back", engine_text_detail::Today("Vráceno: "),
     kCpuLineRoom - kTakenBackCommandRoom, TextPlace::kCpuLineStart,
     "the CPU panel after ZPĚT, before the command taken back"},
    {EngineText::kNothingToTakeBack, "nothing_to_take_back",
     engine_text_detail::Today("Není co vrátit."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel after ZPĚT when nothing can be taken back"},
    {EngineText::kTakeBackAfterDeath, "take_back_after_death",
     engine_text_detail::Today("ZPĚT vrátí poslední tah."),
     kCpuLineRoom, TextPlace::kCpuLine, "the CPU panel of the new game after a death"},

    {EngineText::kUnpacking, "unpacking", engine_text_detail::Today("Dekompresuji soubory"),
     kScreenRowRoom, TextPlace::kRow, "the first row of the screen while the world is unpacked"},
    {EngineText::kPackingSave, "packing_save", engine_text_detail::Today("Kompresuji soubory save"),
     kScreenRowRoom, TextPlace::kRow, "the first row of the screen while the save is packed at the end"},

    {EngineText::kCreditProgram, "credit_program",
     engine_text_detail::Today("vartomel - engine textových her pro terminál"),
     kScreenRowRoom, TextPlace::kRow, "the second closing line (without closing.txt)"},
    {EngineText::kCreditTexts, "credit_texts",
     engine_text_detail::Today("Texty, místa a postavy patří světu, který jsi právě hrál."),
     kScreenRowRoom, TextPlace::kRow, "the third closing line (without closing.txt)"},
    {EngineText::kDisclaimer, "disclaimer",
     engine_text_detail::Today("Místa a postavy v této hře jsou smyšlené a jakákoli podobnost s "),
     kScreenRowRoom, TextPlace::kRow, "the fourth closing line (without closing.txt)"},
    {EngineText::kDisclaimerEnd, "disclaimer_end",
     engine_text_detail::Today("existujícími lidmi a místy je neumyslná a čistě náhodná."),
     kScreenRowRoom, TextPlace::kRow, "the fifth closing line (without closing.txt)"},
    {EngineText::kVersion, "version", engine_text_detail::Today("V 3.0"),
     kScreenRowRoom, TextPlace::kRow, "the sixth closing line (without closing.txt)"},
    {EngineText::kDemo, "demo", engine_text_detail::Today(" TOTO JE DEMO !!!!!! "),
     kScreenRowRoom, TextPlace::kRow, "the seventh closing line (without closing.txt)"},
}};
// clang-format on

inline constexpr std::size_t kEngineTextCount = kEngineTexts.size();

constexpr std::size_t IndexOf(EngineText text) {
    return static_cast<std::size_t>(text);
}

constexpr const EngineTextEntry& EntryOf(EngineText text) {
    return kEngineTexts[IndexOf(text)];
}

// Today's text of a key, in code page 852.
constexpr std::string_view TodaysText(EngineText text) {
    return EntryOf(text).today.view();
}

// The table is indexed by EngineText, every key is a word of its own, and
// today's every text fits its room.
consteval bool EngineTextTableIsSound() {
    for (std::size_t i = 0; i < kEngineTexts.size(); ++i) {
        const EngineTextEntry& entry = kEngineTexts[i];
        if (IndexOf(entry.text) != i || entry.key.empty()) return false;
        if (entry.today.size() > entry.room) return false;
        for (std::size_t k = 0; k < i; ++k)
            if (kEngineTexts[k].key == entry.key) return false;
        for (const char c : entry.key)
            if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    }
    return true;
}
static_assert(EngineTextTableIsSound());

// The longest key, which bounds a line of the texts file.
consteval std::size_t LongestEngineTextKey() {
    std::size_t longest = 0;
    for (const EngineTextEntry& entry : kEngineTexts)
        longest = entry.key.size() > longest ? entry.key.size() : longest;
    return longest;
}

// The entry of a key, or null.
constexpr const EngineTextEntry* FindEngineText(std::string_view key) {
    for (const EngineTextEntry& entry : kEngineTexts)
        if (entry.key == key) return &entry;
    return nullptr;
}

}  // namespace vartomel

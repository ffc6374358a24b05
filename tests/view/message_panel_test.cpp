#include "view/message_panel.hpp"

#include <gtest/gtest.h>

#include "platform/scripted_console.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/recording_transcript.hpp"

namespace vartomel {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::string> Cut(std::string_view text, CutMode mode) {
    MessagePanel panel;
    const auto bytes = Bytes(text);
    FillMessageLines(panel, bytes, mode);
    return {panel.MessageLines.begin() + 1, panel.MessageLines.begin() + panel.NextMessageLine};
}

using Lines = std::vector<std::string>;

// A line is stored at a CR, at the zero byte and, when wrapped, on its 80th character. That is why
// 80 characters, CR and "z" give an extra empty line when wrapped: the 80th character stores the
// line, and the CR then stores an empty one. LF is below 32 and is skipped, so CR LF ends one
// line, not two. The explicit lengths keep the zero bytes in the strings.
TEST(FillMessageLines, BothCuttingModes) {
    // The cut after 80 falls 20 characters into the b's, so the two halves differ and a cut at the
    // wrong place would show.
    const std::string hundred = std::string(60, 'a') + std::string(40, 'b');
    const std::string eighty(80, 'c');
    struct Case {
        const char* name;
        std::string text;
        Lines plain, wrapped;
    } cases[] = {
        {"a lone zero byte", std::string(1, '\0'), {""}, {}},
        {"three letters and CR", std::string("abc\r\0", 5), {"abc", ""}, {"abc"}},
        {"CR LF", std::string("ab\r\ncd\0", 7), {"ab", "cd"}, {"ab", "cd"}},
        {"a 100-character line",
         hundred + '\0',
         {hundred.substr(0, 80)},
         {hundred.substr(0, 80), hundred.substr(80)}},
        {"a text ending in CR LF", std::string("x\r\n\0", 4), {"x", ""}, {"x"}},
        {"80 characters then CR", eighty + std::string("\r\0", 2), {eighty, ""}, {eighty}},
        {"80 characters then CR then more",
         eighty + std::string("\rz\0", 3),
         {eighty, "z"},
         {eighty, "", "z"}},
        {"empty lines inside stay", std::string("a\r\rb\0", 5), {"a", "", "b"}, {"a", "", "b"}},
        {"control bytes skipped",
         std::string("a\tb\x01"
                     "c\0",
                     6),
         {"abc"},
         {"abc"}},
        {"nothing after the zero byte", std::string("a\0zzz", 5), {"a"}, {"a"}},
        {"Czech bytes kept",
         std::string("\xAC"
                     "as\0",
                     4),
         {"\xAC"
          "as"},
         {"\xAC"
          "as"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cut(c.text, CutMode::kPlain), c.plain) << c.name;
        EXPECT_EQ(Cut(c.text, CutMode::kWrapped), c.wrapped) << c.name;
    }
}

// Reaching the end of the span stores the pending line just as a zero byte does. "ab\r" therefore
// gets an empty second line in plain mode, while the empty text stores one empty line that wrapped
// mode drops again.
TEST(FillMessageLines, ARecordWithoutAZeroByteEndsAtItsEnd) {
    EXPECT_EQ(Cut("abc", CutMode::kPlain), (Lines{"abc"}));
    EXPECT_EQ(Cut("ab\r", CutMode::kPlain), (Lines{"ab", ""}));
    EXPECT_EQ(Cut("", CutMode::kWrapped), (Lines{}));
}

TEST(FillMessageLines, KeepsTheFirst42Lines) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += std::to_string(i) + "\r";
    text += '\0';
    const Lines lines = Cut(text, CutMode::kPlain);
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines.front(), "0");
    EXPECT_EQ(lines.back(), "41");
    // Wrapped: 2000 characters of one line give 25 lines of 80, all kept.
    EXPECT_EQ(Cut(std::string(1999, 'w') + '\0', CutMode::kWrapped).size(), 25u);
    // 3441 characters are 43 full lines and one character more, so 44 lines would be needed and
    // the last two are dropped.
    EXPECT_EQ(Cut(std::string(3441, 'w'), CutMode::kWrapped).size(), 42u);
}

// The members are built in this order: the clock and the console take the time source, and the
// display takes both of them.
struct MessagePanelFixture : ::testing::Test {
    FakeTimeSource time;
    GameClock clock{time};
    ScriptedConsole console{time};
    Display display{console, clock};
    MessagePanel panel;

    void Show(std::string_view text, CutMode mode = CutMode::kPlain) {
        const auto bytes = Bytes(text);
        FillMessageLines(panel, bytes, mode);
        ShowMessageLines(panel, display);
    }
    std::string Row(int row) { return display.screen.Text(1, row, 80); }
    // Scrolling blanks a row to its full 80 columns, so the expected text must be as wide.
    static std::string Padded(std::string s) {
        s.resize(80, ' ');
        return s;
    }
};

TEST_F(MessagePanelFixture, MessagesScrollInWithTheirSeparatorAndBlankLine) {
    DrawMainScreen(display.screen, display.texts);
    WriteAt(display.screen, "leftover", 19, 2, 132, 7);
    const int presents = console.PresentCount();
    Show(std::string("jedna\rdva\0", 10));
    EXPECT_EQ(Row(39), Padded("jedna"));
    EXPECT_EQ(Row(40), Padded("dva"));
    EXPECT_EQ(Row(41), std::string(80, '-'));
    EXPECT_EQ(Row(42), std::string(80, ' '));
    EXPECT_EQ(display.screen.Cell(1, 39).attribute, 0x0F);
    EXPECT_EQ(console.PresentCount() - presents, 4);  // one per scrolled line
    // Each of them tells the console that rows 4-42 moved up by one line.
    EXPECT_EQ(console.Scrolls(), std::vector<RowScroll>(4, RowScroll{4, 42, 1}));
    EXPECT_EQ(display.screen.ScrollCount(), 0);
    // The prompt panel is drawn again.
    EXPECT_EQ(display.screen.Text(19, 2, 8),
              "\xAC"
              "ek\xA0m na");
    EXPECT_EQ(display.screen.CursorRow(), 43);

    Show(std::string("\0", 1), CutMode::kWrapped);  // nothing to show: only the two lines
    EXPECT_EQ(Row(38), Padded("dva"));
    EXPECT_EQ(Row(41), std::string(80, '-'));
}

TEST_F(MessagePanelFixture, OldLinesScrollOutForGoodAndComeBackAfterARedraw) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "radek " + std::to_string(i) + "\r";
    Show(text + '\0', CutMode::kWrapped);
    EXPECT_EQ(Row(4), Padded("radek 4"));
    EXPECT_EQ(Row(40), Padded("radek 40"));

    DrawMainScreen(display.screen, display.texts);  // blanks the panel on screen, not its content
    EXPECT_EQ(Row(4), std::string(80, ' '));
    Show(std::string("x\0", 2));
    EXPECT_EQ(Row(4), Padded("radek 7"));
    EXPECT_EQ(Row(40), Padded("x"));

    // One cell drawn over is enough for every row to come back.
    WriteAt(display.screen, "#", 5, 20, 4, 0);
    Show(std::string("y\0", 2));
    EXPECT_EQ(Row(19), Padded("radek 25"));
    EXPECT_EQ(display.screen.Cell(5, 19).attribute, 0x0F);
    EXPECT_EQ(Row(40), Padded("y"));
}

TEST_F(MessagePanelFixture, ASingleLineOfTheCallersOwn) {
    // This way in does not pass through FillMessageLines: the line is put at index 1 and
    // NextMessageLine is set to 2.
    ShowSingleLine(panel, display, "Nic takoveho tu neni.");
    EXPECT_EQ(Row(40), Padded("Nic takoveho tu neni."));
    EXPECT_EQ(Row(41), std::string(80, '-'));
}

// ScrollIn reports a line to the transcript before it draws it, so the count is 42 lines plus the
// separator and the blank line, whatever the panel can still hold.
TEST(ShowMessageLines, TellsTheTranscriptEveryLineEvenThoseThatScrollOut) {
    testing::GameHarness h;
    testing::RecordingTranscript transcript;
    h.game->display.transcript = &transcript;
    MessagePanel& panel = h.game->messages;
    std::string text;
    for (int i = 1; i <= 42; ++i) text += "radek " + std::to_string(i) + "\r";
    // The temporary bytes live until the end of this statement, which is enough because the
    // characters are copied into the panel's strings.
    FillMessageLines(panel, Bytes(text), CutMode::kWrapped);
    ShowMessageLines(panel, h.game->display);

    ASSERT_EQ(transcript.entries.size(), 44u);
    EXPECT_EQ(transcript.entries[0], "message: radek 1");  // long gone from the panel
    EXPECT_EQ(transcript.entries[41], "message: radek 42");
    EXPECT_EQ(transcript.entries[42], "message: " + std::string(80, '-'));
    EXPECT_EQ(transcript.entries[43], "message: " + std::string(80, ' '));
    EXPECT_EQ(h.Text(1, 4, 7), "radek 6");  // the panel keeps the last 39 of 44
}

TEST_F(MessagePanelFixture, ASinkTakesEachMessageWholeAndNothingIsScrolledOrDrawn) {
    struct Heard final : MessageSink {
        void Message(std::span<const std::string> lines) override {
            messages.emplace_back(lines.begin(), lines.end());
        }
        std::vector<std::vector<std::string>> messages;
    } heard;
    testing::RecordingTranscript transcript;
    display.transcript = &transcript;
    DrawMainScreen(display.screen, display.texts);
    const ScreenSnapshot before = display.screen.TakeSnapshot();
    const int presents = console.PresentCount();
    panel.sink = &heard;
    // A line of 80 dashes is a line of the text here, not the rule under it.
    Show(std::string("jedna\r") + std::string(80, '-') + "\rdva" + '\0');
    Show(std::string("\0", 1), CutMode::kWrapped);
    ShowSingleLine(panel, display, "Nic takoveho tu neni.");

    const std::vector<std::vector<std::string>> expected{
        {"jedna", std::string(80, '-'), "dva"}, {}, {"Nic takoveho tu neni."}};
    EXPECT_EQ(heard.messages, expected);
    EXPECT_TRUE(transcript.entries.empty());
    EXPECT_EQ(console.PresentCount(), presents);
    EXPECT_TRUE(display.screen.TakeSnapshot() == before);
}

}  // namespace
}  // namespace vartomel

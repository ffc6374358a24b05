// Playing in a real terminal: walking, taking and dropping with both item
// panels following, and a death that starts the game again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compile/packed_world.hpp"
#include "compile/world_files.hpp"
#include "platform/cp852.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;
using std::chrono::milliseconds;

// A clearing with a rope, a path, and a ravine that kills without a lamp.
void WritePlayWorld(const std::string& dir) {
    // The test can cross these three locations only as the exits allow: "s" follows exits[0] from
    // 1 to 2, "j" follows exits[1] from 2 back to 1, and "v" follows exits[2] from 2 to 3.
    WorldFiles w;
    // Czech letters must be converted to CP852 before they are stored; the plain ASCII texts below
    // have the same bytes in both encodings.
    SetText(w.Location(1).description, kDescriptionSize, Utf8ToCp852("Jsi na mýtině."));
    SetText(w.Location(2).description, kDescriptionSize, "Jsi na ceste.");
    SetText(w.Location(3).description, kDescriptionSize, "Stojis nad rokli.");
    w.Location(1).exits[0] = 2;
    w.Location(1).items[0] = 1;
    w.Location(2).exits[1] = 1;
    w.Location(2).exits[2] = 3;
    w.Location(3).exits[3] = 2;
    // The lamp is item 2, and no location here holds it, so the hero cannot have it when he
    // reaches the ravine and the death is certain.
    w.Location(3).dangers[0] = DangerEntry{Int16LE(2), Int16LE(1)};
    SetTextRecord(w.dangerTexts, 0, "Spadl jsi do rokle.");
    w.Item(1, "Lano");
    w.Item(2, "Lampa");
    SetTextRecord(w.takeTexts, 0, "Mas lano.");
    w.Intro("Vitej.");
    w.Ending("Konec.");
    WritePackedWorld(w, dir, "LOGO\r\n");
}

class PlayInTerminal : public ::testing::Test {
  protected:
    std::unique_ptr<PtyTerminal> Start() {
        WritePlayWorld(directory_.Dir());
        PtyTerminal::Options options;
        options.program = VARTOMEL_BINARY;
        options.workingDirectory = directory_.Path().string();
        return std::make_unique<PtyTerminal>(options);
    }
    static bool Settle(PtyTerminal& term) { return term.WaitQuiet(milliseconds(150)); }
    // The intro, up to the CPU panel's first words of the game (after a
    // death, that ZPĚT takes the fatal command back).
    static bool PassIntro(PtyTerminal& term, std::string_view cpu = "Čekám na rozkazy.") {
        if (!term.WaitForText(19, 2, kIntroPrompt) || !Settle(term)) return false;
        term.Press(Key::kEnter);
        return term.WaitForText(19, 2, cpu) && Settle(term);
    }
    static bool Command(PtyTerminal& term, std::string_view line) {
        term.Type(line);
        term.Press(Key::kEnter);
        return Settle(term);
    }
    // The text of the message panel's last written line (row 40, above the
    // separator and the empty line).
    static std::string LastMessage(PtyTerminal& term) {
        std::string text = term.RowText(40);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    // The terminal is a local of the test body, so it is destroyed before this directory.
    TempDir directory_;
};

TEST_F(PlayInTerminal, WalkTakeDropDieAndStartAgain) {
    auto term = Start();
    ASSERT_TRUE(term->WaitForText(1, 50, kLogoPrompt) && Settle(*term)) << term->ScreenText();
    term->Press(Key::kEnter);
    ASSERT_TRUE(PassIntro(*term)) << term->ScreenText();
    EXPECT_EQ(LastMessage(*term), "Jsi na mýtině.");
    EXPECT_EQ(term->Text(3, 45, 4), "Lano");

    ASSERT_TRUE(Command(*term, "s"));
    EXPECT_EQ(LastMessage(*term), "Jsi na ceste.");
    EXPECT_EQ(term->Text(3, 45, 4), "    ");
    ASSERT_TRUE(Command(*term, "j"));
    EXPECT_EQ(LastMessage(*term), "Jsi na mýtině.");

    ASSERT_TRUE(Command(*term, "seb lano"));
    EXPECT_EQ(LastMessage(*term), "Mas lano.");
    EXPECT_EQ(term->Text(3, 45, 4), "    ") << term->ScreenText();
    EXPECT_EQ(term->Text(50, 45, 7), "1. Lano") << term->ScreenText();

    ASSERT_TRUE(Command(*term, "pol lano"));
    EXPECT_EQ(term->Text(3, 45, 4), "Lano") << term->ScreenText();
    EXPECT_EQ(term->Text(50, 45, 7), "       ") << term->ScreenText();

    ASSERT_TRUE(Command(*term, "s"));
    ASSERT_TRUE(Command(*term, "v"));
    EXPECT_TRUE(term->WaitForText(19, 2, "Bohužel jsi ZAŘVAL !  Zmáčkni klávesu."))
        << term->ScreenText();
    EXPECT_EQ(LastMessage(*term), "Spadl jsi do rokle.");
    term->Press(Key::kEnter);
    // A fresh game: the intro again, the hero back on the clearing with the rope lying there.
    ASSERT_TRUE(PassIntro(*term, "ZPĚT vrátí poslední tah.")) << term->ScreenText();
    EXPECT_EQ(LastMessage(*term), "Jsi na mýtině.");
    EXPECT_EQ(term->Text(3, 45, 4), "Lano");

    // F5 takes the fatal step back: the hero on the path, the rope left on the clearing.
    term->Press(Key::kF5);
    ASSERT_TRUE(term->WaitForText(19, 2, "Vráceno: v") && Settle(*term)) << term->ScreenText();
    EXPECT_EQ(LastMessage(*term), "Jsi na ceste.");
    EXPECT_EQ(term->Text(3, 45, 4), "    ") << term->ScreenText();
    ASSERT_TRUE(Command(*term, "j"));
    EXPECT_EQ(LastMessage(*term), "Jsi na mýtině.") << term->ScreenText();
    EXPECT_EQ(term->Text(3, 45, 4), "Lano") << term->ScreenText();

    ASSERT_TRUE(Command(*term, "end"));
    EXPECT_EQ(term->WaitExit().code, 0) << term->ScreenText();
}

}  // namespace
}  // namespace vartomel::testing

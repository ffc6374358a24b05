// What vartomel-world writes, and where: never over an author's source
// unasked, through a link into the folder the link names, over a game's
// crash leftovers only after recovering them as the game would, and never a
// part of a file.

#include <gtest/gtest.h>

#include <algorithm>

#include "packing/data_file_table.hpp"
#include "platform/file_lock.hpp"
#include "platform/runtime_error.hpp"
#include "player/headless_player.hpp"
#include "tests/support/signalled_tool.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::FolderFiles;
using testing::ReadText;
using testing::RunTool;
using testing::SourceFolder;
using testing::WriteText;

using testing::kSmallWorld;

TEST(ToolFiles, DecompileReplacesAnAuthorsSourceOnlyWithForceAndKeepsIt) {
    const SourceFolder example(kSmallWorld);
    ASSERT_EQ(example.Build().code, 0);
    const fs::path source = example.dir.Path() / "mine";
    const std::string mine = "# my world\nlocations: {hall: {}}\n";
    WriteText(source / "world.yaml", mine);
    WriteText(source / "help.txt", "my help\n");
    // The author's tests are no part of what decompile writes: they stay.
    WriteText(source / "walkthrough.txt", "s\n");
    WriteText(source / "tests" / "fall.keys", "j\n");
    const auto decompile = [&](std::vector<std::string> flags = {}) {
        std::vector<std::string> arguments = {"decompile", example.Out().string(), "-o",
                                              source.string()};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        return RunTool(arguments);
    };

    const auto before = FolderFiles(source);
    const testing::ToolResult refused = decompile();
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find((source / "world.yaml").string() +
                               " was not written by decompile, or was changed since"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(FolderFiles(source), before);

    const testing::ToolResult forced = decompile({"--force"});
    ASSERT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(ReadText(source / "world.yaml.bak"), mine);
    EXPECT_EQ(ReadText(source / "help.txt.bak"), "my help\n");
    const std::string written = ReadText(source / "world.yaml");
    EXPECT_TRUE(written.starts_with("# Written by vartomel-world decompile, fingerprint "))
        << written;
    EXPECT_EQ(ReadText(source / "walkthrough.txt"), "s\n");
    EXPECT_EQ(ReadText(source / "tests" / "fall.keys"), "j\n");

    // Its own output it replaces without a word, and the backups stay.
    const testing::ToolResult again = decompile();
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(ReadText(source / "world.yaml"), written);
    EXPECT_EQ(ReadText(source / "world.yaml.bak"), mine);

    // Changed by the author, even below the marker, it is the author's again.
    for (const auto& [file, edit] : {std::pair{"world.yaml", written + "# a note\n"},
                                     std::pair{"help.txt", std::string("new help\n")}}) {
        SCOPED_TRACE(file);
        const std::string old = ReadText(source / file);
        WriteText(source / file, edit);
        EXPECT_EQ(decompile().code, 2);
        WriteText(source / file, old);
        EXPECT_EQ(decompile().code, 0);
    }
}

TEST(ToolFiles, BuildThroughALinkBuildsTheFolderItNamesAndKeepsTheLink) {
    const SourceFolder first(kSmallWorld);
    const SourceFolder second("locations:\n  hall: {description: Sál.}\n");
    const fs::path real = first.dir.Path() / "real";
    const fs::path link = first.dir.Path() / "link";
    ASSERT_EQ(RunTool({"build", first.Source().string(), "-o", real.string()}).code, 0);
    fs::create_directory_symlink("real", link);

    const testing::ToolResult built =
        RunTool({"build", second.Source().string(), "-o", link.string()});
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real");
    ASSERT_EQ(second.Build().code, 0);
    EXPECT_EQ(FolderFiles(real), FolderFiles(second.Out()));
    // Nothing else was left beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(first.dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link", "real", "source"}));
}

// Ctrl-C or SIGTERM in the middle of a build: the half-built folder beside
// the target goes, the target stays as it was (here: none), and the tool
// ends by the signal.
TEST(ToolFiles, ASignalDuringABuildLeavesNoHalfBuiltFolder) {
    std::string yaml = "locations:\n";
    for (int l = 0; l < 4000; ++l)
        yaml += "  l" + std::to_string(l) + ": {description: Místo " + std::to_string(l) + ".}\n";
    const SourceFolder source(yaml);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const testing::TempDir temporary;
        const testing::SignalledRun run = testing::RunToolUntilSignalled(
            {"build", source.Source().string(), "--unchecked", "-o", temporary.File("out")},
            temporary, ".out.new-", 1, signal);
        // A fast machine may have built it before the signal came.
        if (run.foldersBefore == 0) continue;
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << run.status << " " << run.failure;
        EXPECT_EQ(run.foldersAfter, 0);
    }
}

// A game killed while it packed its save set leaves temporaries and perhaps
// the commit marker; build recovers them as the game's start would, so the
// kept position is the one the recovery gives.
TEST(ToolFiles, BuildOverAGamesCrashLeftoversKeepsTheRecoveredPosition) {
    struct Case {
        const char* name;
        bool markerWritten;
    };
    for (const Case c : {Case{"after the commit point", true}, Case{"before it", false}}) {
        SCOPED_TRACE(c.name);
        const SourceFolder folder(kSmallWorld);
        ASSERT_EQ(folder.Build().code, 0);
        const std::string dir = folder.Out().string() + "/";
        ASSERT_EQ(PlayHeadlessIn(dir, ParseKeyScript("seb hrnek\nsave\n")).errorNumber, 0);
        std::map<std::string, std::string> saved;
        for (const DataFile file : kSaveSet)
            saved[PackedName(file)] = ReadText(dir + PackedName(file));
        saved["datasave.cfg"] = ReadText(dir + "datasave.cfg");
        ASSERT_FALSE(saved["save.kpf"].empty());
        for (const auto& [name, bytes] : saved) {
            if (c.markerWritten)
                fs::rename(dir + name, dir + name + ".tmp");
            else
                WriteText(dir + name + ".tmp", "half written");
        }
        if (c.markerWritten) WriteText(dir + "datasave.cfg.commit", "save.kpf.tmp\n");
        WriteText(dir + "hra.dta", "a plain file of the run");

        const testing::ToolResult built = folder.Build();
        ASSERT_EQ(built.code, 0) << built.err;
        const auto files = FolderFiles(folder.Out());
        for (const auto& [name, bytes] : saved) {
            EXPECT_EQ(files.count(name + ".tmp"), 0u) << name;
            ASSERT_EQ(files.count(name), 1u) << name;
            EXPECT_EQ(files.at(name), bytes) << name;
        }
        EXPECT_EQ(files.count("datasave.cfg.commit"), 0u);
        EXPECT_EQ(files.count("hra.dta"), 0u);
    }
}

TEST(ToolFiles, PackAndUnpackRefuseBadInputAndLeaveNoPartOfAFile) {
    const SourceFolder folder(kSmallWorld);
    ASSERT_EQ(folder.Build().code, 0);
    const fs::path world = folder.Out();
    ASSERT_EQ(RunTool({"unpack", world.string()}).code, 0);

    // A plain file cut short of a whole record: refused, the packed set kept.
    const auto packed = FolderFiles(world);
    fs::resize_file(world / "lokace.dta", fs::file_size(world / "lokace.dta") - 1);
    const testing::ToolResult pack = RunTool({"pack", world.string()});
    EXPECT_EQ(pack.code, 2);
    EXPECT_NE(pack.err.find((world / "lokace.dta").string() +
                            ": 5289 bytes are not a whole number of 5290-byte records; nothing "
                            "was packed"),
              std::string::npos)
        << pack.err;
    auto after = FolderFiles(world);
    after["lokace.dta"] = packed.at("lokace.dta");
    EXPECT_EQ(after, packed);

    // A damaged packed file: the files before it are unpacked whole, it and
    // the ones after it are left as they were, and no temporary stays.
    for (const DataFile file : kWorldSet) fs::remove(world / std::string(NameOf(file)));
    fs::resize_file(world / "pred.kpf", 10);
    try {
        RunTool({"unpack", world.string()});
        ADD_FAILURE() << "unpacked a damaged set";
    } catch (const RuntimeError& damage) {
        EXPECT_EQ(damage.File(), (world / "pred.kpf").string());
    }
    const auto unpacked = FolderFiles(world);
    EXPECT_EQ(unpacked.at("lokace.dta"), packed.at("lokace.dta"));
    EXPECT_EQ(unpacked.at("geroj.dta"), packed.at("geroj.dta"));
    for (const auto& [name, bytes] : unpacked) EXPECT_FALSE(name.ends_with(".tmp")) << name;
    EXPECT_EQ(unpacked.count("pred.dta"), 0u);
}

// A game playing in a folder holds its lock (vartomel.lock): every verb that
// writes a world folder refuses it, as build does, and changes nothing there.
TEST(ToolFiles, AFolderAGameIsPlayingInIsLeftAloneByEveryVerbThatWritesOne) {
    const SourceFolder folder(kSmallWorld);
    ASSERT_EQ(folder.Build().code, 0);
    const fs::path world = folder.Out();
    ASSERT_EQ(RunTool({"unpack", world.string()}).code, 0);
    const auto before = FolderFiles(world);
    FileLock game;
    ASSERT_TRUE(game.TryLock((world / "vartomel.lock").string()));
    for (const auto& [verb, doing] :
         {std::pair{"demo", "writing the demo"}, std::pair{"pack", "packing the world"},
          std::pair{"unpack", "unpacking the world"}}) {
        SCOPED_TRACE(verb);
        const testing::ToolResult refused = RunTool({verb, world.string()});
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.err, "vartomel-world: a game is playing in " + world.string() +
                                   "; end it before " + doing + " there\n");
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(FolderFiles(world), before);
    }
}

}  // namespace
}  // namespace vartomel

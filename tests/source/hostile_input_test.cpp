// A hostile or damaged input ends with a clear error, never a crash: sources
// that push the YAML reader, a thousand mangled copies of the documented
// example, and worlds of damaged records (which still decompile and build
// back byte for byte).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "check/world_check.hpp"
#include "compile/world_compiler.hpp"
#include "player/headless_player.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += piece;
    return out;
}

TEST(HostileInput, SourcesThatPushTheReaderEndInAnErrorAtAPlace) {
    struct Case {
        const char* name;
        std::string worldYaml;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // At the list or map that opens the 65th level (the world's map is the first).
        {"lists nested deep", "locations: " + Repeated("[", 100000) + Repeated("]", 100000) + "\n",
         "world.yaml:1:75: error: lists and maps nest deeper here than a world source can"},
        {"maps nested deep", "locations: " + Repeated("{a: ", 20000) + Repeated("}", 20000) + "\n",
         "world.yaml:1:264: error: lists and maps nest deeper"},
        {"an alias bomb", "a: &a [x, x, x, x]\nb: &b [*a, *a, *a, *a]\nc: [*b, *b, *b, *b]\n",
         "world.yaml:2:8: error: aliases"},
        {"a number too long", "locations:\n  a: {number: " + Repeated("9", 5000) + "}\n",
         "world.yaml:2:15: error: the number of location a must be a whole number"},
        {"a zero byte", std::string("locations:\n  a\0: {}\n", 18),
         "world.yaml:2:4: error: a control character (byte 0x00)"},
        {"bytes that are no UTF-8", "locations:\n  \xC3\x28: {}\n",
         "world.yaml:2:3: error: this byte is not UTF-8"},
        {"an unended quote", "locations:\n  a: {description: \"Les}\n",
         "world.yaml:2:20: error: this quoted text is not closed"},
        {"a map where a text belongs", "intro: {a: b}\nlocations: {a: {}}\n",
         "world.yaml:1:8: error: the intro must be a text"},
        {"a list where a map belongs", "locations: [a, b]\n",
         "world.yaml:1:12: error: locations must be a map of ids"},
        {"a key that is a list", "locations:\n  [a]: {}\n",
         "world.yaml:2:3: error: an id in locations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::SourceFolder folder(c.worldYaml);
        const testing::ToolResult result = folder.Build();
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find((folder.Source() / c.expected).string()), std::string::npos)
            << result.err.substr(0, 500);
        EXPECT_FALSE(fs::exists(folder.Out()));
    }
}

TEST(HostileInput, ABomAndWindowsLineEndsAreRead) {
    const testing::SourceFolder folder(
        "\xEF\xBB\xBFlocations:\r\n  a:\r\n    description: |-\r\n      one\r\n      two\r\n");
    const testing::ToolResult result = folder.Build();
    EXPECT_EQ(result.code, 0) << result.err;
}

// Every error of a mangled source is placed: the author can always find it.
TEST(HostileInput, MangledCopiesOfTheExampleGiveErrorsAtPlacesAndNoCrash) {
    const std::string example = testing::DocumentedFile("world.yaml");
    std::mt19937 random(8);
    const std::string pieces[] = {":",   " ",        "\n",           "-",    "[",  "]",
                                  "{",   "}",        "\"",           "'",    "|",  "&a",
                                  "*a",  "#",        "\t",           "!!",   "? ", "number: 0",
                                  "out", "\xC5\xBE", "\xE2\x98\x83", "\xFF", "~"};
    for (int round = 0; round < 1000; ++round) {
        std::string text = example;
        for (int edit = 0; edit < 1 + static_cast<int>(random() % 3); ++edit) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text.erase(at, 1 + random() % 12);
                    break;
                case 1:
                    text.insert(at, pieces[random() % std::size(pieces)]);
                    break;
                default:
                    text[at] = static_cast<char>(random() % 256);
                    break;
            }
        }
        MessageLog log;
        try {
            const SourceWorld source = ReadWorldYaml(SourceFile("world.yaml", text), log);
            const CompiledWorld compiled = CompileWorld(source, log, true);
            if (!log.HasErrors()) {
                CheckWorld({.files = compiled.files,
                            .source = &compiled,
                            .worldFile = "world.yaml",
                            .helpFile = "help.txt",
                            .logoFile = "logo.txt"},
                           log);
            }
        } catch (const SourceStop&) {
        }
        for (const SourceMessage& message : log.Messages()) {
            if (message.severity != Severity::kError) continue;
            EXPECT_TRUE(message.at.Known()) << round << ": " << FormatMessage(message);
        }
    }
}

// Random bytes laid over a world's records: check reports, never crashes, and
// decompile still gives a source that builds back to the very same bytes.
TEST(HostileInput, WorldsOfDamagedRecordsAreCheckedAndStillComeBackByteForByte) {
    const testing::SourceFolder example(testing::DocumentedFile("world.yaml"));
    ASSERT_EQ(example.Build().code, 0);
    std::mt19937 random(21);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        testing::TempDir dir;
        const fs::path world = dir.Path() / "world";
        fs::copy(example.Out(), world);
        ASSERT_EQ(RunTool({"unpack", world.string()}).code, 0);
        for (const std::string_view name : {"data.cfg", "help.txt", "logo.kpf"})
            fs::remove(world / name);
        for (const DataFile file : kWorldSet) fs::remove(world / PackedName(file));
        for (int damage = 0; damage < 40; ++damage) {
            const DataFile file = kWorldSet[random() % kWorldSet.size()];
            const fs::path path = world / std::string(NameOf(file));
            std::string bytes = testing::ReadText(path);
            if (bytes.empty()) continue;
            const std::size_t at = random() % bytes.size();
            for (std::size_t k = 0; k < 1 + random() % 6 && at + k < bytes.size(); ++k)
                bytes[at + k] = static_cast<char>(random() % 4 == 0 ? 0 : random() % 256);
            testing::WriteText(path, bytes);
        }
        const testing::ToolResult checked = RunTool({"check", world.string()});
        EXPECT_TRUE(checked.code == 0 || checked.code == 2) << checked.out;
        const testing::ToolResult decompiled =
            RunTool({"decompile", world.string(), "-o", (dir.Path() / "source").string()});
        ASSERT_EQ(decompiled.code, 0) << decompiled.err;
        ASSERT_EQ(RunTool({"build", (dir.Path() / "source").string(), "-o",
                           (dir.Path() / "again").string(), "--unchecked"})
                      .code,
                  0);
        ASSERT_EQ(RunTool({"unpack", (dir.Path() / "again").string()}).code, 0);
        for (const DataFile file : kWorldSet) {
            const std::string name(NameOf(file));
            EXPECT_EQ(testing::ReadText(dir.Path() / "again" / name),
                      testing::ReadText(world / name))
                << name;
        }
    }
}

// Each input that is no regular file, or larger than any of its kind, is a
// usage error naming it, refused before it is read: a FIFO without a writer
// would hang the tool, /dev/zero would fill the memory.
TEST(HostileInput, InputsThatAreNoRegularFilesOrTooLargeAreRefusedUnread) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> kinds = {
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "is a symbolic link, which is never followed"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); },
         "is a folder, not a regular file"},
        // A sparse file: refused by its size, not read.
        {"a file of a gigabyte",
         [](const fs::path& p) {
             testing::WriteText(p, "");
             fs::resize_file(p, std::uintmax_t{1} << 30);
         },
         "is larger than any file of its kind can be (1073741824 bytes; at most"},
    };
    for (const Case& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // As world.yaml, for build and for check.
        testing::TempDir dir;
        const fs::path source = dir.Path() / "source";
        fs::create_directories(source);
        kind.make(source / "world.yaml");
        for (const std::string verb : {"build", "check"}) {
            std::vector<std::string> arguments = {verb, source.string()};
            if (verb == "build") arguments.insert(arguments.end(), {"-o", dir.File("world")});
            const testing::ToolResult result = RunTool(arguments);
            EXPECT_EQ(result.code, 2) << verb;
            EXPECT_NE(result.err.find((source / "world.yaml").string() + ": " + kind.reason),
                      std::string::npos)
                << verb << ": " << result.err << result.out;
        }
        EXPECT_FALSE(fs::exists(dir.Path() / "world"));
        // As help.txt.
        fs::remove_all(source);
        testing::WriteText(source / "world.yaml", "locations: {a: {}}\n");
        kind.make(source / "help.txt");
        const testing::ToolResult help =
            RunTool({"build", source.string(), "-o", dir.File("world")});
        EXPECT_EQ(help.code, 2);
        EXPECT_NE(help.err.find((source / "help.txt").string() + ": " + kind.reason),
                  std::string::npos)
            << help.err;
        // As a key script.
        fs::remove(source / "help.txt");
        ASSERT_EQ(RunTool({"build", source.string(), "-o", dir.File("world")}).code, 0);
        kind.make(dir.Path() / "keys.txt");
        const testing::ToolResult play =
            RunTool({"play", dir.File("world"), "--keys", dir.File("keys.txt")});
        EXPECT_EQ(play.code, 2);
        EXPECT_NE(play.err.find("the key script " + dir.File("keys.txt") + ": " + kind.reason),
                  std::string::npos)
            << play.err;
        EXPECT_EQ(play.out, "");
        const testing::ToolResult zeros =
            RunTool({"play", dir.File("world"), "--keys", "/dev/zero"});
        EXPECT_EQ(zeros.code, 2);
        EXPECT_NE(zeros.err.find("/dev/zero: is a character device, not a regular file"),
                  std::string::npos)
            << zeros.err;
        // As a file of a world: a packed one and a plain one.
        kind.make(dir.Path() / "world" / "help.txt.new");
        fs::remove(dir.Path() / "world" / "pred.kpf");
        fs::rename(dir.Path() / "world" / "help.txt.new", dir.Path() / "world" / "pred.kpf");
        for (const std::string verb : {"check", "unpack", "play"}) {
            std::vector<std::string> arguments = {verb, dir.File("world")};
            if (verb == "play") {
                testing::WriteText(dir.Path() / "keys.txt.new", "o\n");
                arguments.insert(arguments.end(), {"--keys", dir.File("keys.txt.new")});
            }
            const testing::ToolResult result = RunTool(arguments);
            EXPECT_EQ(result.code, 2) << verb;
            // check lists it among its errors, the others name it alone.
            const std::string said = result.out + result.err;
            EXPECT_NE(said.find(dir.File("world/pred.kpf") + ": "), std::string::npos) << said;
            EXPECT_NE(said.find(kind.reason), std::string::npos) << verb << ": " << said;
        }
    }
}

}  // namespace
}  // namespace vartomel

#include "world/changed_bytes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vartomel {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(ChangedBytes, PutBackOverTheNewRecordGivesTheOldOneAndKeepsOnlyWhatDiffers) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::size_t oldBytesAtMost;  // the old bytes kept, the runs' bookkeeping aside
    };
    const Case cases[] = {
        {"nothing changed", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz", 0},
        {"the first byte", "abcdefghijklmnopqrstuvwxyz", "Xbcdefghijklmnopqrstuvwxyz", 1},
        {"the last byte", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyZ", 1},
        {"two far apart", "abcdefghijklmnopqrstuvwxyz", "aXcdefghijklmnopqrstuvwxYz", 2},
        {"two close together: one run", "abcdefghijklmnopqrstuvwxyz", "aXcXefghijklmnopqrstuvwxyz",
         3},
        {"everything", "abcdefgh", "ABCDEFGH", 8},
        // Equal blocks that run to the very end of the record.
        {"nothing changed, whole blocks", std::string(128, 'a'), std::string(128, 'a'), 0},
        {"one byte, then whole blocks to the end", std::string(128, 'a'),
         "X" + std::string(127, 'a'), 1},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> before = Bytes(c.before);
        std::vector<std::uint8_t> record = Bytes(c.after);
        const ChangedBytes changes = ChangedBytes::Between(before, record);
        EXPECT_EQ(changes.Empty(), c.before == c.after) << c.name;
        changes.PutBack(record);
        EXPECT_EQ(record, before) << c.name;
        const std::size_t bookkeeping = ChangedBytes::Between({}, {}).HeldBytes();
        EXPECT_LE(changes.HeldBytes(), bookkeeping + c.oldBytesAtMost + 8 * 2) << c.name;
    }
}

TEST(ChangedBytes, NeverHoldsMoreThanTheRecordAndOneRunsBookkeeping) {
    // A byte changed every second byte (one run), and every ninth (a run
    // each, as far apart as runs stay apart: the worst case).
    for (const std::size_t every : {2u, 9u}) {
        std::vector<std::uint8_t> before(5290), after(5290);
        for (std::size_t k = 0; k < after.size(); k += every) after[k] = 1;
        const ChangedBytes changes = ChangedBytes::Between(before, after);
        EXPECT_LE(changes.HeldBytes(),
                  ChangedBytes::Between({}, {}).HeldBytes() + before.size() + 8)
            << every;
        changes.PutBack(after);
        EXPECT_EQ(after, before) << every;
    }
}

}  // namespace
}  // namespace vartomel

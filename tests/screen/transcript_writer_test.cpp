#include "screen/transcript_writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vartomel {
namespace {

// The entries of a command that shows a text, as the message panel and the
// CPU panel report them: the text, the rule, the empty line, then a prompt.
std::string Written(TranscriptWriter& writer) {
    writer.Command("pro smrk");
    writer.MessageLine("Text.");
    writer.MessageLine(kSeparatorLine);
    writer.MessageLine(std::string(80, ' '));
    writer.Prompt("Dalsi.   ");
    // A rule without its empty line, and an empty line without a rule.
    writer.MessageLine(kSeparatorLine);
    writer.MessageLine("Po pravitku.");
    writer.MessageLine("");
    writer.TextLine("Konec.");
    return writer.Take();
}

TEST(TranscriptWriter, WritesTheRulesAsThePanelDrawsThem) {
    TranscriptWriter writer;
    const std::string rule(kSeparatorLine);
    EXPECT_EQ(Written(writer), "> pro smrk\nText.\n" + rule + "\n\n[CPU] Dalsi.\n" + rule +
                                   "\nPo pravitku.\n\nKonec.\n");
}

// The line mode's writer: each rule and the empty line after it are one
// empty line, for a screen reader that would read every dash.
TEST(TranscriptWriter, WritesEachRuleAsOneEmptyLineForTheLineMode) {
    TranscriptWriter writer(TranscriptWriter::Separators::kEmptyLine);
    EXPECT_EQ(Written(writer), "> pro smrk\nText.\n\n[CPU] Dalsi.\n\nPo pravitku.\n\nKonec.\n");
}

}  // namespace
}  // namespace vartomel

#pragma once
// What the world source tools tell an author: each message names a place
// (file, line and column, or a file and a spot in its records) and says what
// is wrong there. Errors stop a build; warnings do not.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vartomel {

// A line and a column in a source file, both counted from 1; 0 when unknown.
struct SourcePlace {
    int line = 0;
    int column = 0;

    bool Known() const { return line > 0; }
};

enum class Severity { kError, kWarning };

struct SourceMessage {
    Severity severity = Severity::kError;
    // The file as the author named it ("myworld/world.yaml"), and the place in it.
    std::string file;
    SourcePlace at;
    // For a packed or plain world: where in the file's records ("location 3
    // (record 2), exits.north"); empty for a source.
    std::string where;
    std::string text;
    // The section of docs/world-format.md that says what to write
    // (format_sections.hpp), or nothing; a message of a source file without
    // one gets the section of its file (SectionOfFileName).
    std::string_view section = {};
    // A mistake that makes others (a key or an id written twice, whose
    // entries are then not read): reported before them.
    bool cause = false;
};

// "myworld/world.yaml:12:7: error: unknown item \"lamp\" (see
// docs/world-format.md#ids-and-numbers)", or "world/lokace.dta: location 3
// (record 2), exits.north: error: ...".
std::string FormatMessage(const SourceMessage& message);

// The section of the format a source file's messages point to when they name
// none of their own: world.yaml's overview, help.txt's and logo.txt's.
std::string_view SectionOfFileName(std::string_view file);

// Collects the messages of one run of a tool, in the order they were found.
class MessageLog {
  public:
    // Messages beyond this many errors are not kept: a broken file does not
    // flood the terminal. Nor beyond this many warnings, which a file can
    // give for every one of millions of texts: the log stays small.
    static constexpr std::size_t kMaxErrors = 50;
    static constexpr std::size_t kMaxWarnings = 200;

    void Error(const std::string& file, SourcePlace at, std::string text,
               std::string_view section = {});
    void Warning(const std::string& file, SourcePlace at, std::string text,
                 std::string_view section = {});
    void Add(SourceMessage message);

    std::size_t ErrorCount() const { return errors_; }
    std::size_t WarningCount() const { return warnings_; }
    bool HasErrors() const { return errors_ > 0; }
    const std::vector<SourceMessage>& Messages() const { return messages_; }
    // The kept messages in the order Report() gives them: the causes first,
    // then the rest, each in the order of the files as they first come up
    // and of the places in each.
    std::vector<const SourceMessage*> InReportOrder() const;
    // Every kept message, formatted, one a line, in that order; and a last
    // line counting what was left out.
    std::string Report() const;

  private:
    std::vector<SourceMessage> messages_;
    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
    std::size_t dropped_ = 0;
    std::size_t droppedWarnings_ = 0;
};

// Thrown when reading a source cannot go on (a YAML syntax error, an
// unreadable file); the log holds the message.
struct SourceStop {};

}  // namespace vartomel

#include "source/yaml_tree.hpp"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <istream>
#include <optional>
#include <streambuf>

#include "source/format_sections.hpp"
#include "source/stop_signals.hpp"
#include "source/yaml_syntax_fault.hpp"

namespace vartomel {

namespace {

constexpr std::size_t kMostNestingLevels = 64;
constexpr std::size_t kInputPieceBytes = std::size_t{64} << 10;

// The file's bytes as an input stream without a copy, handed on 64 KiB at
// a time with a look for a stop signal before each piece but the first:
// yaml-cpp's stream reads that one while it is made, and would not free its
// buffer if that threw (the parse looks for a stop before it starts).
class PiecedInput final : public std::streambuf {
  public:
    explicit PiecedInput(std::string_view bytes) : bytes_(bytes) {}

  protected:
    int_type underflow() override {
        if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ > 0) StopIfSignalled();
        if (next_ >= bytes_.size()) return traits_type::eof();
        // streambuf's pointers are to char, which it never writes through here.
        char* start = const_cast<char*>(bytes_.data()) + next_;
        const std::size_t length = std::min(kInputPieceBytes, bytes_.size() - next_);
        next_ += length;
        setg(start, start, start + length);
        return traits_type::to_int_type(*start);
    }

  private:
    std::string_view bytes_;
    std::size_t next_ = 0;
};

class TreeBuilder final : public YAML::EventHandler {
  public:
    TreeBuilder(const SourceFile& file, ReadingBudget& budget, MessageLog& log)
        : file_(file), budget_(budget), log_(log) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override {
        Add(Make(YamlNode::Kind::kNull, mark));
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
        log_.Error(file_.Name(), PlaceOf(mark), "aliases (*name) are not used in a world source",
                   format_section::kAtAGlance);
        throw SourceStop{};
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                  const std::string& value) override {
        YamlNode node = Make(YamlNode::Kind::kScalar, mark);
        // yaml-cpp tags a plain scalar "?" and a quoted or block scalar "!".
        node.plain = tag == "?";
        node.scalar = value;
        Add(std::move(node));
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value style) override {
        Open(Make(YamlNode::Kind::kSequence, mark));
        open_.back().flow = style == YAML::EmitterStyle::Flow;
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value style) override {
        Open(Make(YamlNode::Kind::kMap, mark));
        open_.back().flow = style == YAML::EmitterStyle::Flow;
    }
    void OnMapEnd() override { Close(); }

    YamlNode Take() { return std::move(root_); }
    bool HasRoot() const { return hasRoot_; }

    SourcePlace PlaceOf(const YAML::Mark& mark) const {
        if (mark.is_null() || mark.pos < 0) return {};
        return file_.PlaceAt(static_cast<std::size_t>(mark.pos));
    }

  private:
    YamlNode Make(YamlNode::Kind kind, const YAML::Mark& mark) const {
        StopIfSignalled();
        YamlNode node;
        node.kind = kind;
        node.at = PlaceOf(mark);
        node.offset = mark.pos < 0 ? 0 : static_cast<std::uint32_t>(mark.pos);
        return node;
    }
    // The tree's memory is counted as it grows: a node's text, and the
    // lists of children as they are allocated, the old one and the new one
    // both while a growing list moves, so that the count is never below what
    // the tree holds at any moment.
    void Count(SourcePlace at, std::size_t bytes) {
        if (budget_.Take(bytes)) return;
        log_.Error(file_.Name(), at, budget_.Refusal(), format_section::kFiles);
        throw SourceStop{};
    }
    static std::size_t ListBytes(std::size_t capacity) { return capacity * sizeof(YamlNode); }

    void Add(YamlNode node) {
        Count(node.at, HeapBytesOf(node.scalar));
        if (open_.empty()) {
            Count(node.at, sizeof(YamlNode));
            root_ = std::move(node);
            hasRoot_ = true;
            return;
        }
        std::vector<YamlNode>& children = open_.back().children;
        const std::size_t before = children.capacity();
        if (children.size() == before) {
            const std::size_t after = std::max<std::size_t>(4, 2 * before);
            Count(node.at, ListBytes(after));
            children.reserve(after);
            budget_.Give(ListBytes(before));
        }
        children.push_back(std::move(node));
    }
    // A world source nests five levels at most (the world, locations, a
    // location, its dangers, a danger); far deeper is a mistake, and
    // is reported at the list or map that opens one level too many, before
    // yaml-cpp's own guard stops at a place of its own.
    void Open(YamlNode node) {
        if (open_.size() >= kMostNestingLevels) {
            log_.Error(file_.Name(), node.at,
                       "lists and maps nest deeper here than a world source can (at most " +
                           std::to_string(kMostNestingLevels) + " levels)");
            throw SourceStop{};
        }
        open_.push_back(std::move(node));
    }
    void Close() {
        YamlNode node = std::move(open_.back());
        open_.pop_back();
        // A list grown by doubling gives back what it does not use.
        const std::size_t before = node.children.capacity();
        if (node.children.size() < before) {
            const std::size_t size = node.children.size();
            Count(node.at, ListBytes(size));
            node.children.shrink_to_fit();
            // Both blocks were counted: the one that lives on stays.
            budget_.Give(ListBytes(before) + ListBytes(size) - ListBytes(node.children.capacity()));
        }
        Add(std::move(node));
    }

    const SourceFile& file_;
    ReadingBudget& budget_;
    MessageLog& log_;
    std::vector<YamlNode> open_;
    YamlNode root_;
    bool hasRoot_ = false;
};

// The first tab in the leading white space of a line up to the one a syntax
// error was found in.
std::optional<SourcePlace> IndentingTab(const SourceFile& file, SourcePlace error) {
    const std::string_view bytes = file.Bytes();
    const std::size_t end =
        error.Known() ? file.LineStart(static_cast<std::size_t>(error.line)) : bytes.size();
    bool leading = true;
    for (std::size_t i = 0; i < std::min(end, bytes.size()); ++i) {
        if (bytes[i] == '\n') {
            leading = true;
        } else if (bytes[i] == '\t' && leading) {
            return file.PlaceAt(i);
        } else if (bytes[i] != ' ') {
            leading = false;
        }
    }
    return std::nullopt;
}

}  // namespace

const char* YamlNode::KindName() const {
    switch (kind) {
        case Kind::kNull:
            return "nothing";
        case Kind::kScalar:
            return "a single value";
        case Kind::kSequence:
            return "a list";
        case Kind::kMap:
            return "a map";
    }
    return "nothing";
}

YamlNode ParseYaml(const SourceFile& file, ReadingBudget& budget, MessageLog& log) {
    StopIfSignalled();
    PiecedInput pieces(file.Bytes());
    std::istream in(&pieces);
    TreeBuilder builder(file, budget, log);
    try {
        YAML::Parser parser(in);
        if (!parser.HandleNextDocument(builder)) return YamlNode{};
        TreeBuilder second(file, budget, log);
        if (parser.HandleNextDocument(second)) {
            // The second document's first node marks where it starts.
            const YamlNode extra = second.Take();
            log.Error(file.Name(), extra.at,
                      "a world source holds one YAML document; a second one starts here");
            throw SourceStop{};
        }
    } catch (const YAML::DeepRecursion& error) {
        log.Error(
            file.Name(), builder.PlaceOf(error.mark),
            "lists and maps nest deeper here than a world source can (YAML reading stops at " +
                std::to_string(error.depth()) + " levels)");
        throw SourceStop{};
    } catch (const YAML::Exception& error) {
        // A tab in the indentation is the usual cause, and YAML's message does not say so.
        const SourcePlace at = builder.PlaceOf(error.mark);
        if (const auto tab = IndentingTab(file, at)) {
            log.Error(file.Name(), *tab,
                      "a tab stands in the indentation here; YAML indents with spaces only: "
                      "write spaces instead",
                      format_section::kAtAGlance);
            throw SourceStop{};
        }
        // Where the author must look, which may lie above where yaml-cpp noticed it.
        const std::size_t offset = error.mark.is_null() || error.mark.pos < 0
                                       ? file.Bytes().size()
                                       : static_cast<std::size_t>(error.mark.pos);
        YamlSyntaxFault fault = FindYamlSyntaxFault(file, offset, error.msg);
        log.Error(file.Name(), fault.at, std::move(fault.text), fault.section);
        throw SourceStop{};
    }
    return builder.Take();
}

}  // namespace vartomel

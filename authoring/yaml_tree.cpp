/*
 * Parses a source file's YAML into a tree of YamlNode that remembers where each node was written.
 * ParseYaml hands a TreeBuilder to yaml-cpp's parser, which calls it back for every value and for
 * the start and end of lists and maps. Unfinished lists and maps wait on a stack, and each
 * finished node moves into its parent or becomes the root. Errors are logged with their place and
 * then end the reading by throwing SourceStop, so a caller gets a tree only from a file that
 * parsed.
 */
#include "authoring/yaml_tree.hpp"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace vartomel {

namespace {

constexpr std::size_t kMostNestingLevels = 64;

class TreeBuilder final : public YAML::EventHandler {
  public:
    TreeBuilder(const SourceFile& file, MessageLog& log) : file_(file), log_(log) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override {
        Add(Make(YamlNode::Kind::kNull, mark));
    }
    // Only the use of an anchor is refused; the anchor arguments of the other events are ignored,
    // so an anchor that nothing refers to does no harm.
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
        log_.Error(file_.Name(), PlaceOf(mark), "aliases (*name) are not used in a world source");
        throw SourceStop{};
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                  const std::string& value) override {
        // An explicit tag such as !!str also leaves plain false, since only the tag "?" sets it.
        YamlNode node = Make(YamlNode::Kind::kScalar, mark);
        // yaml-cpp tags a plain scalar "?" and a quoted or block scalar "!".
        node.plain = tag == "?";
        node.scalar = value;
        Add(std::move(node));
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value style) override {
        Open(Make(YamlNode::Kind::kSequence, mark));
        // Open has just pushed the node, so back() is the list that started here; the style must
        // be set before a child is opened on top of it.
        open_.back().flow = style == YAML::EmitterStyle::Flow;
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value style) override {
        Open(Make(YamlNode::Kind::kMap, mark));
        open_.back().flow = style == YAML::EmitterStyle::Flow;
    }
    void OnMapEnd() override { Close(); }

    // Moves the root out, so it is good for one call. Before a root is finished it yields a
    // default node.
    YamlNode Take() { return std::move(root_); }
    bool HasRoot() const { return hasRoot_; }

    SourcePlace PlaceOf(const YAML::Mark& mark) const {
        // A mark without a position gives an empty place, so the message is still logged, only
        // without a location.
        if (mark.is_null() || mark.pos < 0) return {};
        return file_.PlaceAt(static_cast<std::size_t>(mark.pos));
    }

  private:
    YamlNode Make(YamlNode::Kind kind, const YAML::Mark& mark) const {
        YamlNode node;
        node.kind = kind;
        node.at = PlaceOf(mark);
        node.offset = mark.pos < 0 ? 0 : static_cast<std::size_t>(mark.pos);
        return node;
    }
    void Add(YamlNode node) {
        // With nothing open the node is the document's root; otherwise it belongs to the innermost
        // open list or map. A map's children therefore alternate key and value: "a: [1, 2]" gives
        // a map with the scalar a followed by a list of two scalars.
        if (open_.empty()) {
            root_ = std::move(node);
            hasRoot_ = true;
        } else {
            open_.back().children.push_back(std::move(node));
        }
    }
    // A world source nests five levels at most (the world, locations, a
    // location, its dangers, a danger); far deeper is a mistake, and
    // is reported at the list or map that opens one level too many, before
    // yaml-cpp's own guard stops at a place of its own.
    void Open(YamlNode node) {
        // Counts open lists and maps only, as scalars go straight to Add. With 64 open, the 65th
        // is refused.
        if (open_.size() >= kMostNestingLevels) {
            log_.Error(file_.Name(), node.at,
                       "lists and maps nest deeper here than a world source can (at most " +
                           std::to_string(kMostNestingLevels) + " levels)");
            throw SourceStop{};
        }
        open_.push_back(std::move(node));
    }
    void Close() {
        // The node has to leave the stack before Add runs, so that Add finds the parent on top
        // instead of the node itself.
        YamlNode node = std::move(open_.back());
        open_.pop_back();
        Add(std::move(node));
    }

    // Held by reference, so the file and the log must outlive the builder.
    const SourceFile& file_;
    MessageLog& log_;
    std::vector<YamlNode> open_;
    YamlNode root_;
    bool hasRoot_ = false;
};

// The first tab in the leading white space of a line up to the one a syntax
// error was found in.
std::optional<SourcePlace> IndentingTab(const SourceFile& file, SourcePlace error) {
    const std::string_view bytes = file.Bytes();
    // When the error has no known place, the whole file is searched.
    const std::size_t end =
        error.Known() ? file.LineStart(static_cast<std::size_t>(error.line)) : bytes.size();
    bool leading = true;
    for (std::size_t i = 0; i < std::min(end, bytes.size()); ++i) {
        if (bytes[i] == '\n') {
            leading = true;
        } else if (bytes[i] == '\t' && leading) {
            // Only a tab with nothing but spaces before it on its line counts; in "key:<tab>value"
            // the letters have already cleared leading.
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

YamlNode ParseYaml(const SourceFile& file, MessageLog& log) {
    std::istringstream in{std::string(file.Bytes())};
    TreeBuilder builder(file, log);
    try {
        YAML::Parser parser(in);
        // No document at all, as in an empty file, gives a default node and logs nothing here.
        if (!parser.HandleNextDocument(builder)) return YamlNode{};
        // A builder of its own, because a second root would overwrite the first one. Asking for
        // another document also makes the parser read on past the end of the first.
        TreeBuilder second(file, log);
        if (parser.HandleNextDocument(second)) {
            // The second document's first node marks where it starts.
            const YamlNode extra = second.Take();
            log.Error(file.Name(), extra.at,
                      "a world source holds one YAML document; a second one starts here");
            throw SourceStop{};
        }
    } catch (const YAML::DeepRecursion& error) {
        // DeepRecursion derives from YAML::Exception, so its handler must stand before the general
        // one to be reached.
        log.Error(
            file.Name(), builder.PlaceOf(error.mark),
            "lists and maps nest deeper here than a world source can (YAML reading stops at " +
                std::to_string(error.depth()) + " levels)");
        throw SourceStop{};
    } catch (const YAML::Exception& error) {
        // A tab in the indentation is the usual cause, and YAML's message does not say so.
        const SourcePlace at = builder.PlaceOf(error.mark);
        // Looked for only after parsing has failed, so tabs in a file that parses are not
        // reported. When one is found, its place replaces the parser's, which may lie further
        // down.
        if (const auto tab = IndentingTab(file, at)) {
            log.Error(file.Name(), *tab,
                      "a tab stands in the indentation here; YAML indents with spaces only: "
                      "write spaces instead");
            throw SourceStop{};
        }
        // msg is the bare text; what() would repeat the line and column that the log already gets
        // from at.
        log.Error(file.Name(), at, "YAML syntax: " + error.msg);
        throw SourceStop{};
    }
    return builder.Take();
}

}  // namespace vartomel

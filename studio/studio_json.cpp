#include "studio/studio_json.hpp"

#include <string_view>

#include "source/json_string.hpp"

namespace vartomel {

std::string DiagnosticsJson(const MessageLog& log) {
    std::string out = "[";
    bool first = true;
    for (const SourceMessage* message : log.InReportOrder()) {
        if (!first) out += ",";
        first = false;
        const std::string_view section =
            message->section.empty() ? SectionOfFileName(message->file) : message->section;
        out += "{\"file\":" + JsonString(message->file);
        out += ",\"line\":" + std::to_string(message->at.line);
        out += ",\"column\":" + std::to_string(message->at.column);
        out += ",\"severity\":";
        out += message->severity == Severity::kError ? "\"error\"" : "\"warning\"";
        out += ",\"message\":" + JsonString(message->text);
        out += ",\"section\":" + JsonString(section);
        out += ",\"text\":" + JsonString(FormatMessage(*message)) + "}";
    }
    return out + "]";
}

namespace {

template <typename Entry>
std::string IdList(const std::vector<Entry>& entries) {
    std::string out = "[";
    for (const Entry& entry : entries) {
        if (out.size() > 1) out += ",";
        out += JsonString(entry.id);
    }
    return out + "]";
}

}  // namespace

std::string IdsJson(const SourceWorld& world) {
    return "{\"locations\":" + IdList(world.locations) + ",\"items\":" + IdList(world.items) +
           ",\"creatures\":" + IdList(world.creatures) + "}";
}

}  // namespace vartomel

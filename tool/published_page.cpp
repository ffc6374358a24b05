#include "tool/published_page.hpp"

#include <algorithm>
#include <cstdint>

#include "source/json_string.hpp"

namespace vartomel {

namespace {

// A JSON string in which "<" is escaped as well.
std::string SlotString(std::string_view text) {
    std::string quoted;
    for (const char c : JsonString(text)) {
        if (c == '<')
            quoted += "\\u003c";
        else
            quoted += c;
    }
    return quoted;
}

}  // namespace

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 |
                    (i < left ? static_cast<unsigned char>(bytes[at + i]) : std::uint32_t{0});
        for (std::size_t i = 0; i < 4; ++i)
            out += i <= left ? kDigits[group >> (18 - 6 * i) & 0x3F] : '=';
    }
    return out;
}

std::optional<std::string> FillPublishTemplate(std::string_view templateText,
                                               std::string_view worldName,
                                               std::vector<PublishedFile> files) {
    const std::size_t at = templateText.find(kWorldSlot);
    if (at == std::string_view::npos ||
        templateText.find(kWorldSlot, at + 1) != std::string_view::npos)
        return std::nullopt;
    std::sort(files.begin(), files.end(),
              [](const PublishedFile& a, const PublishedFile& b) { return a.name < b.name; });
    std::string slot = "{\"name\":" + SlotString(worldName) + ",\"files\":{";
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) slot += ',';
        slot += SlotString(files[i].name) + ":\"" + Base64(files[i].bytes) + "\"";
    }
    slot += "}}";
    std::string page(templateText.substr(0, at));
    page += slot;
    page += templateText.substr(at + kWorldSlot.size());
    return page;
}

}  // namespace vartomel

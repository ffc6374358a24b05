#pragma once
// A world published as one HTML file: the site's template of the game page
// (publish-template.html, made by web/publish-template.mjs) with the
// world's files in its one slot. The slot is the JSON string
// "vartomel-world-slot"; it becomes
//   {"name":"NAME","files":{"data.cfg":"BASE64",...}}
// the files in the order of their names' bytes, each as standard base64,
// NAME a JSON string with "<" escaped too, so that nothing in it ends the
// slot's element. The studio fills the same slot with the same bytes
// (publishWorld in web/page/publish.js).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vartomel {

inline constexpr std::string_view kWorldSlot = "\"vartomel-world-slot\"";
inline constexpr const char* kPublishTemplateFile = "publish-template.html";

struct PublishedFile {
    std::string name;
    std::string bytes;
};

// The bytes in standard base64, with padding.
std::string Base64(std::string_view bytes);

// The template with the world in its slot; nothing when the template holds
// no slot or more than one (it is no template of a published page).
std::optional<std::string> FillPublishTemplate(std::string_view templateText,
                                               std::string_view worldName,
                                               std::vector<PublishedFile> files);

}  // namespace vartomel

#pragma once
// A text as a JSON string, for the tool's JSON outputs (the schema, the
// solver's report) and the page's test helper. The text is UTF-8, so only
// the quote, the backslash and the control characters (DEL too) are escaped.

#include <string>
#include <string_view>

namespace vartomel {

std::string JsonString(std::string_view text);

}  // namespace vartomel

#include "player/transcript_check.hpp"

#include "screen/transcript_writer.hpp"

namespace vartomel {

namespace {

// The next line of text from at (without its line feed); false at the end.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    if (at >= text.size()) return false;
    const std::size_t end = text.find('\n', at);
    line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    return true;
}

}  // namespace

std::string ComparedTranscript(const HeadlessResult& result) {
    TranscriptWriter last;
    if (result.endingReached) last.Ending();
    if (result.errorNumber != 0) last.Stopped(result.error);
    return result.transcript + last.Take();
}

std::string FirstDifference(std::string_view expected, std::string_view actual) {
    std::size_t a = 0, b = 0;
    std::string_view left, right;
    for (int line = 1;; ++line) {
        // Both texts are read before either result is tested, which keeps a and b on the same line
        // number.
        const bool moreLeft = NextLine(expected, a, left);
        const bool moreRight = NextLine(actual, b, right);
        if (!moreLeft && !moreRight) return {};
        // A text that has ended leaves its view on the previous line, so the flags must be
        // compared as well as the views.
        if (moreLeft != moreRight || left != right) {
            return "line " + std::to_string(line) +
                   ":\n  expected: " + std::string(moreLeft ? left : "(the end)") +
                   "\n  actual:   " + std::string(moreRight ? right : "(the end)");
        }
    }
}

}  // namespace vartomel

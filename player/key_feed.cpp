#include "player/key_feed.hpp"

namespace vartomel {

namespace {

constexpr KeyPress kEnter{13, 0};

}  // namespace

std::optional<KeyFeed::Answer> KeyFeed::Next(bool anyKey, bool enterAtTheEnd) {
    if (current_ && nextKey_ < current_->keys.size()) return Answer{current_->keys[nextKey_++]};
    if (anyKey && (lines_.empty() || !lines_.front().namesKeys)) {
        if (lines_.empty() && !enterAtTheEnd) return std::nullopt;
        return Answer{kEnter};
    }
    // A line without keys answers nothing: the next one is taken.
    while (!lines_.empty()) {
        current_ = std::move(lines_.front());
        lines_.pop_front();
        nextKey_ = 0;
        if (!current_->keys.empty()) return Answer{current_->keys[nextKey_++], &*current_};
    }
    current_.reset();
    return std::nullopt;
}

}  // namespace vartomel

#pragma once
// Where the messages of a game nobody looks at go instead of the screen: a
// game run by a program (the solver) that wants only what was said. Told
// every message the message panel would show, whole: its lines (code page
// 852, at most 80 characters each), without the rule and the empty line the
// panel puts under it.

#include <span>
#include <string>

namespace vartomel {

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Message(std::span<const std::string> lines) = 0;
};

}  // namespace vartomel

#pragma once
// The memory that reading a world.yaml may take: the YAML nodes of its tree
// and the source records read from them are counted as they are made (the
// lists among them by what they allocate, the old block and the new one
// both while a list grows), and reading stops with an error naming the file
// and the place of the value that goes past the budget.
//
// The budget is kBudgetPerSourceByte times the file's size, and
// kLeastReadingBudget for a smaller file, which a world of the most
// locations it can number (32767) written tersely fits in. An author's
// world takes a small part of it: its texts, most of its bytes, are held
// twice (as YAML and in code page 852). What goes past it is a file of a
// vast number of tiny values ("[[],[],...]", millions of keys), which no
// world holds, and which would otherwise take some 60 times its size.
// docs/architecture.md ("The reader's bounds") states what the tool takes
// in all.

#include <algorithm>
#include <cstddef>
#include <string>

namespace vartomel {

inline constexpr std::size_t kBudgetPerSourceByte = 32;
inline constexpr std::size_t kLeastReadingBudget = std::size_t{64} << 20;

class ReadingBudget {
  public:
    explicit ReadingBudget(std::size_t fileBytes);

    // Counts bytes; false once all counted goes past the budget.
    bool Take(std::size_t bytes) {
        used_ += bytes;
        return used_ <= limit_;
    }
    // Gives back what was counted for memory freed since.
    void Give(std::size_t bytes) { used_ -= std::min(bytes, used_); }
    std::size_t Used() const { return used_; }
    std::size_t Limit() const { return limit_; }

    // The error at the value that went past it.
    std::string Refusal() const;

  private:
    std::size_t limit_;
    std::size_t used_ = 0;
};

// The heap bytes a string holds beyond its own object (none for a short
// one kept inside it), with the allocator's two words beside them.
inline std::size_t HeapBytesOf(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 + 2 * sizeof(void*) : 0;
}

}  // namespace vartomel

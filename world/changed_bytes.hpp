#pragma once
// The bytes of a record that a change overwrote: the runs where the old
// record differs from the new one, each with its old bytes. Put back over
// the new record, they give the old one again; the bytes between the runs
// are the same in both and are not kept.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vartomel {

class ChangedBytes {
  public:
    // The runs where before and after (of the same size) differ, with the
    // bytes of before. Runs closer than a run's own bookkeeping are one run.
    static ChangedBytes Between(std::span<const std::uint8_t> before,
                                std::span<const std::uint8_t> after);

    bool Empty() const { return runs_.empty(); }
    // Writes the old bytes back into record, the new record of the same size.
    void PutBack(std::span<std::uint8_t> record) const;
    // The memory the runs take, their bookkeeping included.
    std::size_t HeldBytes() const;

  private:
    struct Run {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<Run> runs_;
    std::vector<std::uint8_t> old_;  // the runs' old bytes, one after the other
};

}  // namespace vartomel

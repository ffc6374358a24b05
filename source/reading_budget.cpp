#include "source/reading_budget.hpp"

#include <algorithm>

namespace vartomel {

ReadingBudget::ReadingBudget(std::size_t fileBytes)
    : limit_(std::max(fileBytes * kBudgetPerSourceByte, kLeastReadingBudget)) {}

std::string ReadingBudget::Refusal() const {
    return "the file holds too many values for its size: reading it stops here, past " +
           std::to_string(limit_ >> 20) + " MiB of memory (a world source is read in at most " +
           std::to_string(kBudgetPerSourceByte) + " times its size, or " +
           std::to_string(kLeastReadingBudget >> 20) + " MiB for a smaller file)";
}

}  // namespace vartomel

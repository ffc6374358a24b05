#pragma once
// The closing table of a benchmark: each figure with its target, marked
// MISSED where it misses it, and the median the figures are taken as.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vartomel::bench {

struct Figure {
    std::string name;
    double value;
    std::string unit;
    std::string target;
    bool met;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A target whose figure cannot be measured yet, and why.
struct PendingFigure {
    std::string name;
    std::string target;
    std::string why;
};

inline void PrintPending(const std::vector<PendingFigure>& pending) {
    for (const PendingFigure& figure : pending)
        std::printf("%-58s %10s %-4s %-34s not measured: %s\n", figure.name.c_str(), "-", "",
                    figure.target.c_str(), figure.why.c_str());
}

inline void PrintFigures(const std::vector<Figure>& figures) {
    std::printf("\n%-58s %10s %-4s %-34s %s\n", "figure", "value", "", "target", "");
    for (const Figure& figure : figures) {
        std::printf("%-58s %10.2f %-4s %-34s %s\n", figure.name.c_str(), figure.value,
                    figure.unit.c_str(), figure.target.c_str(), figure.met ? "met" : "MISSED");
    }
    const auto missed = std::count_if(figures.begin(), figures.end(),
                                      [](const Figure& figure) { return !figure.met; });
    std::printf("%td of %zu targets missed\n", missed, figures.size());
}

}  // namespace vartomel::bench

#include "solver/checked_solve.hpp"

#include "solver/line_walk.hpp"

namespace vartomel {

SolveResult SolveChecked(const WorldFiles& world, const WorldNames& names, SolveOptions options,
                         const VerifyOptions* verify, VerifyReport* report) {
    options.inspect = [&](const PositionGraph& graph, SolveResult& result) {
        for (std::string& fault : ReportedLineFaults(world, graph, result))
            result.faults.push_back(std::move(fault));
        if (verify == nullptr) return;
        VerifyReport verified = VerifyPositions(world, graph, *verify);
        result.faults.insert(result.faults.end(), verified.faults.begin(), verified.faults.end());
        if (report != nullptr) *report = std::move(verified);
    };
    return Solve(world, names, options);
}

}  // namespace vartomel

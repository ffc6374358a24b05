#pragma once
// The solver's verbs of vartomel-world (docs/solver.md):
//   solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] [--json]
//         [--keys FILE] [--stop-at-win]
//   check SOURCE|DIR [--strict] [--solve]: the check, and with --solve the
//         solver's findings as warnings.

#include "authoring/tool_verb.hpp"

namespace vartomel {

extern const ToolVerb kSolveVerb;
// The check verb of authoring/, with --solve added.
extern const ToolVerb kSolvingCheckVerb;

}  // namespace vartomel

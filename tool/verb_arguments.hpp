#pragma once
// The arguments of a verb: at most one operand (a folder or file) and the
// options the verb knows, each a flag ("--strict") or an option with a value
// ("-o DIR"). "--" ends the options: every argument after it is an operand,
// so that a folder named "-dash" can be given. Anything else is a UsageError
// that says what is wrong.

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace vartomel {

inline constexpr std::string_view kEndOfOptions = "--";

struct OptionRule {
    std::string_view name;   // "-o", "--strict"
    std::string_view value;  // what follows it, as the usage shows it ("DIR"); empty for a flag
    bool required = false;
};

struct ArgumentRules {
    std::string_view verb;
    std::string_view operand;  // as the usage shows it ("SOURCE"); always required
    std::span<const OptionRule> options;
};

struct VerbArguments {
    std::string operand;
    // Each option given, with its value ("" for a flag).
    std::map<std::string, std::string, std::less<>> options;

    bool Has(std::string_view option) const { return options.find(option) != options.end(); }
    // The option's value, or "" when it was not given.
    std::string Value(std::string_view option) const;
};

// Throws UsageError: "build needs -o DIR", "build needs SOURCE", "build takes
// one SOURCE; 'b' is one too many", "-o needs DIR after it", "-o is given
// twice", "check has no option --fast".
VerbArguments ParseVerbArguments(std::span<const std::string> arguments,
                                 const ArgumentRules& rules);

}  // namespace vartomel

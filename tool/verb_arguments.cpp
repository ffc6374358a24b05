#include "tool/verb_arguments.hpp"

#include "tool/tool_verb.hpp"

namespace vartomel {

namespace {

const OptionRule* FindOption(const ArgumentRules& rules, std::string_view name) {
    for (const OptionRule& option : rules.options)
        if (option.name == name) return &option;
    return nullptr;
}

std::string Text(std::string_view view) {
    return std::string(view);
}

}  // namespace

std::string VerbArguments::Value(std::string_view option) const {
    const auto found = options.find(option);
    return found == options.end() ? std::string() : found->second;
}

VerbArguments ParseVerbArguments(std::span<const std::string> arguments,
                                 const ArgumentRules& rules) {
    VerbArguments parsed;
    bool hasOperand = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == kEndOfOptions && !optionsEnded) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.starts_with("-") && argument.size() > 1) {
            const OptionRule* option = FindOption(rules, argument);
            if (option == nullptr)
                throw UsageError(Text(rules.verb) + " has no option " + argument);
            if (parsed.Has(argument)) throw UsageError(argument + " is given twice");
            std::string value;
            if (!option->value.empty()) {
                if (i + 1 == arguments.size() || arguments[i + 1].empty())
                    throw UsageError(argument + " needs " + Text(option->value) + " after it");
                value = arguments[++i];
            }
            parsed.options.emplace(argument, std::move(value));
        } else if (argument.empty()) {
            throw UsageError(Text(rules.verb) + " was given an empty " + Text(rules.operand));
        } else if (hasOperand) {
            throw UsageError(Text(rules.verb) + " takes one " + Text(rules.operand) + "; '" +
                             argument + "' is one too many");
        } else {
            parsed.operand = argument;
            hasOperand = true;
        }
    }
    if (!hasOperand) throw UsageError(Text(rules.verb) + " needs " + Text(rules.operand));
    for (const OptionRule& option : rules.options)
        if (option.required && !parsed.Has(option.name))
            throw UsageError(Text(rules.verb) + " needs " + Text(option.name) + " " +
                             Text(option.value));
    return parsed;
}

}  // namespace vartomel

#include "tool/world_tool.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "source/input_file.hpp"
#include "source/stop_signals.hpp"
#include "tool/verb_arguments.hpp"

namespace vartomel {

namespace {

constexpr const char* kToolName = "vartomel-world";
constexpr const char* kToolVersion = VARTOMEL_VERSION;

constexpr const char* kIntroduction =
    "vartomel-world: writes, checks and reads back the worlds the game plays.\n"
    "\n"
    "A world source is a folder holding world.yaml (the world, described in\n"
    "docs/world-format.md) and, if wanted, help.txt and logo.txt (UTF-8).\n"
    "A world as the game plays it is a folder of packed files (*.kpf, data.cfg,\n"
    "logo.kpf, help.txt), or of the 13 plain record files (*.dta).\n"
    "\n";

constexpr const char* kClosing =
    "\n"
    "vartomel-world VERB --help explains a verb, --version names the version.\n"
    "Options end at --: an operand after it may start with a dash.\n"
    "Exit codes: 0 done, 1 warnings (check --strict), a failed test or output\n"
    "that could not be written, 2 a usage error, an error in a source or a\n"
    "damaged world.\n";

const ToolVerb* FindVerb(ToolVerbs verbs, std::string_view name) {
    for (const ToolVerb* verb : verbs)
        if (verb->name == name) return verb;
    return nullptr;
}

// The number of one-letter edits between two words.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string UnknownVerb(ToolVerbs verbs, const std::string& name) {
    std::string message = "unknown verb '" + name + "'";
    const ToolVerb* nearest = nullptr;
    std::size_t best = 3;  // at most two edits away
    for (const ToolVerb* verb : verbs) {
        const std::size_t distance = EditDistance(name, verb->name);
        if (distance < best) {
            best = distance;
            nearest = verb;
        }
    }
    if (nearest != nullptr) message += "; did you mean " + std::string(nearest->name) + "?";
    return message;
}

int Usage(ToolVerbs verbs, std::ostream& err, const std::string& what) {
    if (!what.empty()) err << kToolName << ": " << what << "\n";
    err << WorldToolUsage(verbs);
    return kToolErrors;
}

// The arguments without the optional ones, for the overview.
std::string Required(std::string_view arguments) {
    return std::string(arguments.substr(0, arguments.find(" [")));
}

std::string Overview(ToolVerbs verbs) {
    std::string text = kIntroduction;
    std::size_t width = 0;
    for (const ToolVerb* verb : verbs)
        width = std::max(width, verb->name.size() + 1 + Required(verb->arguments).size());
    for (const ToolVerb* verb : verbs) {
        std::string line = "  " + std::string(verb->name) + " " + Required(verb->arguments);
        line.resize(std::max(line.size(), width + 5), ' ');
        text += line + std::string(verb->summary) + "\n";
    }
    return text + kClosing;
}

bool AsksForHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// What a verb printed has reached its reader only once it is flushed: output
// that could not be written (a full disk, a closed or broken standard output)
// is said on err, however the verb ended.
bool OutputWritten(std::ostream& out, std::ostream& err) {
    errno = 0;
    out.flush();
    if (!out.fail()) return true;
    const int error = errno;
    err << kToolName << ": cannot write to standard output";
    if (error != 0) err << ": " << std::strerror(error);
    err << "\n";
    return false;
}

int RunArguments(ToolVerbs verbs, const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& err) {
    if (arguments.empty()) return Usage(verbs, err, "no verb given");
    const std::string& name = arguments[0];
    const std::span<const std::string> rest(arguments.begin() + 1, arguments.end());
    if (name == "--version" && rest.empty()) {
        out << kToolName << " " << kToolVersion << "\n";
        return kToolDone;
    }
    if (AsksForHelp(name) || name == "help") {
        if (rest.empty()) {
            out << Overview(verbs);
            return kToolDone;
        }
        const ToolVerb* verb = rest.size() == 1 ? FindVerb(verbs, rest[0]) : nullptr;
        if (verb == nullptr)
            return Usage(verbs, err,
                         rest.size() == 1 ? UnknownVerb(verbs, rest[0]) : "help explains one verb");
        out << verb->help;
        return kToolDone;
    }
    const ToolVerb* verb = FindVerb(verbs, name);
    if (verb == nullptr) return Usage(verbs, err, UnknownVerb(verbs, name));
    // After "--" every argument is an operand, "--help" too.
    const auto options = std::find(rest.begin(), rest.end(), kEndOfOptions);
    if (std::any_of(rest.begin(), options, AsksForHelp)) {
        out << verb->help;
        return kToolDone;
    }
    try {
        return verb->run(rest, out, err);
    } catch (const UsageError& wrong) {
        return Usage(verbs, err, wrong.what());
    } catch (const InputRefused& refused) {
        // An input that is no regular file, or too large to be one of its kind.
        out.flush();
        err << kToolName << ": " << refused.what() << "\n";
        return kToolErrors;
    } catch (const StopSignalled&) {
        // Ctrl-C, SIGTERM or SIGHUP in a long phase: nothing more is said,
        // and the tool's main ends the process by the signal.
        return kToolErrors;
    }
}

}  // namespace

std::string WorldToolUsage(ToolVerbs verbs) {
    // Verbs with the same arguments share a line ("pack|unpack|demo DIR"),
    // and those lines come first.
    std::vector<std::pair<std::string, std::string_view>> lines;
    for (const ToolVerb* verb : verbs) {
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.second == verb->arguments;
        });
        if (same == lines.end())
            lines.emplace_back(std::string(verb->name), verb->arguments);
        else
            same->first += "|" + std::string(verb->name);
    }
    std::stable_partition(lines.begin(), lines.end(), [](const auto& line) {
        return line.first.find('|') != std::string::npos;
    });
    std::string text;
    for (const auto& [names, arguments] : lines) {
        text += text.empty() ? "usage: " : "       ";
        text += std::string(kToolName) + " " + names + " " + std::string(arguments) + "\n";
    }
    return text + "       " + kToolName + " --help | VERB --help | --version\n";
}

int RunWorldTool(ToolVerbs verbs, const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& err) {
    int code = kToolDone;
    try {
        code = RunArguments(verbs, arguments, out, err);
    } catch (...) {
        // A runtime error ends the run with its own number; lost output is
        // said all the same.
        OutputWritten(out, err);
        throw;
    }
    // A run that failed already keeps its code.
    if (!OutputWritten(out, err) && code == kToolDone) return kToolOutputLost;
    return code;
}

}  // namespace vartomel

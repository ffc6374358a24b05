#pragma once
// Runs a program to its end as a shell would: its standard input read from a
// text, its output and errors kept, in a working directory and environment of
// the test's choosing, with no terminal. A program that has not ended after
// a generous deadline is killed, so a test cannot hang.

#include <string>
#include <utility>
#include <vector>

namespace vartomel::testing {

struct ProgramRun {
    std::string program{};                 // path of the executable (not searched in PATH)
    std::vector<std::string> arguments{};  // argv[1] onwards
    std::string workingDirectory{};        // empty: the caller's
    std::string input{};                   // standard input, as a file holding it
    // Set on top of a minimal environment (PATH, HOME of the caller,
    // LC_ALL=C.UTF-8, no TERM); a value given here replaces the default, an
    // empty one removes the variable.
    std::vector<std::pair<std::string, std::string>> environment{};
};

struct ProgramResult {
    int exitCode = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string output;
    std::string errors;
};

ProgramResult RunProgram(const ProgramRun& run);

// The lines of a text, without their newlines.
std::vector<std::string> LinesOf(const std::string& text);

}  // namespace vartomel::testing

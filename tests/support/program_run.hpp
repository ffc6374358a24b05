#pragma once
// Runs a program as a shell would: its standard input from a text or a pipe
// the test writes into, its output and errors kept, in a working directory
// and environment of the test's choosing, with no terminal. Every wait has a
// deadline, and a program still running at the end is killed, so a test
// cannot hang.

#include <sys/types.h>

#include <chrono>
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
    long peakResidentKiB = 0;  // the program's peak resident memory, as the kernel counted it
    std::string output;
    std::string errors;  // ends with a line of the harness's own when the run timed out
    bool timedOut = false;
};

// Runs the program to its end, with run.input as its standard input.
ProgramResult RunProgram(const ProgramRun& run);

// A program started with a pipe as its standard input (run.input is ignored).
class RunningProgram {
  public:
    // With inputAsFile, standard input is a file holding run.input instead
    // of a pipe, so that a program that never reads it cannot block the test.
    explicit RunningProgram(const ProgramRun& run, bool inputAsFile = false);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void Write(const std::string& text);
    // Waits until the output holds text; false when the deadline passed first.
    bool WaitForOutput(const std::string& text,
                       std::chrono::milliseconds deadline = std::chrono::seconds(40));
    void Signal(int signal);
    // Waits for the end (killing the program after a deadline of 50 s, well
    // under ctest's limit for these tests) and returns what it did; the
    // input pipe is closed first.
    ProgramResult Finish();

  private:
    std::string program_;
    std::string scratch_;
    pid_t child_ = -1;
    int input_ = -1;
};

// The words of a command line split at blanks, as a shell splits one that
// has no quotes (the tests' paths have no blanks).
std::vector<std::string> WordsOf(const std::string& text);

// The lines of a text, without their newlines.
std::vector<std::string> LinesOf(const std::string& text);

}  // namespace vartomel::testing

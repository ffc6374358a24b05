#include "tests/support/program_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace vartomel::testing {

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Later entries win because the map holds one value per name: {"LC_ALL", ""} drops the default,
// {"TERM", "xterm"} adds a variable.
std::vector<std::string> EnvironmentOf(const ProgramRun& run) {
    std::map<std::string, std::string> environment = {{"LC_ALL", "C.UTF-8"}};
    for (const char* name : {"PATH", "HOME"})
        if (const char* value = std::getenv(name)) environment[name] = value;
    for (const auto& [name, value] : run.environment) {
        if (value.empty()) {
            environment.erase(name);
        } else {
            environment[name] = value;
        }
    }
    std::vector<std::string> strings;
    for (const auto& [name, value] : environment) strings.push_back(name + "=" + value);
    return strings;
}

// The pointers lead into the given strings, so the vector must outlive them unchanged. The closing
// null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& entry : strings) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

RunningProgram::RunningProgram(const ProgramRun& run, bool inputAsFile) {
    program_ = run.program;
    scratch_ = (std::filesystem::temp_directory_path() / "vartomel-run-XXXXXX").string();
    if (::mkdtemp(scratch_.data()) == nullptr) {
        scratch_.clear();
        return;
    }
    // A program that ends without reading its input must not take the test
    // with it: the write then fails instead.
    ::signal(SIGPIPE, SIG_IGN);
    const std::string inputPath = scratch_ + "/input";
    int pipeEnds[2] = {-1, -1};
    if (inputAsFile) {
        std::ofstream(inputPath, std::ios::binary) << run.input;
    } else if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> envStrings = EnvironmentOf(run);
    std::vector<std::string> argStrings = {run.program};
    argStrings.insert(argStrings.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> envp = Pointers(envStrings), argv = Pointers(argStrings);
    const std::string outputPath = scratch_ + "/output", errorsPath = scratch_ + "/errors";

    child_ = ::fork();
    if (child_ == 0) {
        const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = inputAsFile ? ::open(inputPath.c_str(), O_RDONLY) : pipeEnds[0];
        if (out < 0 || err < 0 || in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::signal(SIGPIPE, SIG_DFL);
        ::setsid();  // no controlling terminal
        if (!run.workingDirectory.empty() && ::chdir(run.workingDirectory.c_str()) != 0)
            ::_exit(126);
        ::execve(run.program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (!inputAsFile) {
        ::close(pipeEnds[0]);
        input_ = pipeEnds[1];
    }
}

RunningProgram::~RunningProgram() {
    if (child_ > 0) Finish();
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

// A pipe may take only part of the text, so the loop goes on from the first unwritten byte. After
// an error or after Finish the rest is dropped.
void RunningProgram::Write(const std::string& text) {
    for (std::size_t at = 0; input_ >= 0 && at < text.size();) {
        const ssize_t written = ::write(input_, text.data() + at, text.size() - at);
        if (written <= 0) return;
        at += static_cast<std::size_t>(written);
    }
}

// Searches the whole output from its start each time, so text printed before the call matches at
// once.
bool RunningProgram::WaitForOutput(const std::string& text, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadWhole(scratch_ + "/output").find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void RunningProgram::Signal(int signal) {
    if (child_ > 0) ::kill(child_, signal);
}

ProgramResult RunningProgram::Finish() {
    ProgramResult result;
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (child_ <= 0) return result;
    constexpr auto kDeadline = std::chrono::seconds(50);
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    int status = 0;
    pid_t done = 0;
    rusage usage{};
    while ((done = ::wait4(child_, &status, WNOHANG, &usage)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        ::kill(child_, SIGKILL);
        ::wait4(child_, &status, 0, &usage);
        result.timedOut = true;
    }
    result.peakResidentKiB = usage.ru_maxrss;
    child_ = -1;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.output = ReadWhole(scratch_ + "/output");
    result.errors = ReadWhole(scratch_ + "/errors");
    if (result.timedOut)
        result.errors += "[test harness] killed after " + std::to_string(kDeadline.count()) +
                         " s waiting for " + program_ + " to end\n";
    return result;
}

ProgramResult RunProgram(const ProgramRun& run) {
    RunningProgram program(run, true);
    return program.Finish();
}

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "a\n\nb\n" gives "a", "" and "b": the last newline adds no empty line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace vartomel::testing

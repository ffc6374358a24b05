#pragma once
// The author's tool as a shell runs it, stopped by a signal once it has made
// its temporary folders: the tests that the tool leaves none behind and ends
// by the signal.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {

// The folders in `folder` whose names start with `prefix`.
inline int FoldersStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) ++count;
    return count;
}

struct SignalledRun {
    int foldersBefore = 0;  // folders made when the signal was sent
    int foldersAfter = 0;   // folders left when the tool had ended
    int status = 0;         // as waitpid gives it
    std::string out;        // what the tool printed on stdout
    std::string failure;    // empty, or why the run could not be watched to its end
};

// Runs VARTOMEL_WORLD_BINARY with the arguments and TMPDIR set to
// `temporary`, waits until it holds `folders` folders named `prefix`* (at
// most 30 s, so that a broken tool cannot hang a test), sends the signal and
// waits for the end (at most 60 s; then the tool is killed and `failure`
// says so).
inline SignalledRun RunToolUntilSignalled(const std::vector<std::string>& arguments,
                                          const TempDir& temporary, const std::string& prefix,
                                          int folders, int signal) {
    SignalledRun run;
    const std::string log = temporary.File("out.txt");
    // All the child needs is made before the fork, so that it calls nothing
    // but dup2 and execve: safe beside any thread of the test process.
    std::vector<std::string> environment{"TMPDIR=" + temporary.Path().string()};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!std::string(*variable).starts_with("TMPDIR=")) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{VARTOMEL_WORLD_BINARY};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argStrings) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        run.failure = "cannot create " + log;
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out);
        run.failure = "fork failed";
        return run;
    }
    if (child == 0) {
        if (::dup2(out, 1) < 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    for (int k = 0; k < 3000 && FoldersStartingWith(temporary.Path(), prefix) < folders; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run.foldersBefore = FoldersStartingWith(temporary.Path(), prefix);
    ::kill(child, signal);
    const ChildEnd end = WaitForChild(child, "the tool to end after the signal");
    run.status = end.status;
    run.failure = end.failure;
    run.foldersAfter = FoldersStartingWith(temporary.Path(), prefix);
    std::ifstream in(log, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace vartomel::testing

#pragma once
// The author's tool as a shell runs it, stopped by a signal once it has made
// its temporary folders, or once it has read its input: the tests that the
// tool leaves none behind, stops at once and ends by the signal.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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

// The tool started by posix_spawn, which runs no code of this process in
// the child (a fork of a process that may hold threads could), with its
// standard output and error going to the files named; -1 when it cannot start.
inline pid_t SpawnTool(const std::vector<std::string>& arguments, const std::string& outFile,
                       const std::string& errFile) {
    std::vector<char*> argv{const_cast<char*>(VARTOMEL_WORLD_BINARY)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    if (::posix_spawn(&child, VARTOMEL_WORLD_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The bytes a child has read through read() and its kind so far (rchar of
// /proc/PID/io), or nullopt when the system does not tell.
inline std::optional<unsigned long long> BytesReadBy(pid_t child) {
    std::ifstream io("/proc/" + std::to_string(child) + "/io");
    std::string key;
    unsigned long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return std::nullopt;
}

// Whether the child has ended: its status once it has, reaped.
inline std::optional<int> EndedStatus(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    return std::nullopt;
}

struct StoppedRun {
    bool started = false;        // the tool could be started
    bool readBeforeEnd = false;  // it had read `bytes` before it ended or the wait gave up
    bool endedBeforeSignal = false;
    std::optional<int> status;  // as waitpid gives it; nullopt: it did not end in time
    std::string out, err;       // what it printed
};

// Runs VARTOMEL_WORLD_BINARY with the arguments until it has read at least
// `bytes` (its input; at most 60 s, and not at all where the system does
// not tell), sends the signal, and waits at most `deadline` for its end.
inline StoppedRun RunToolUntilRead(const std::vector<std::string>& arguments,
                                   const TempDir& temporary, unsigned long long bytes, int signal,
                                   std::chrono::steady_clock::duration deadline) {
    StoppedRun run;
    const std::string out = temporary.File("stopped-out.txt");
    const std::string err = temporary.File("stopped-err.txt");
    const pid_t child = SpawnTool(arguments, out, err);
    if (child < 0) return run;
    run.started = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        if ((run.status = EndedStatus(child))) {
            run.endedBeforeSignal = true;
            break;
        }
        const std::optional<unsigned long long> read = BytesReadBy(child);
        if (!read) break;
        if (*read >= bytes) {
            run.readBeforeEnd = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!run.endedBeforeSignal) {
        ::kill(child, signal);
        const ChildEnd end =
            WaitForChild(child, "the tool to end after the signal",
                         std::chrono::duration_cast<std::chrono::milliseconds>(deadline));
        if (!end.timedOut) run.status = end.status;
    }
    const auto text = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.out = text(out);
    run.err = text(err);
    return run;
}

}  // namespace vartomel::testing

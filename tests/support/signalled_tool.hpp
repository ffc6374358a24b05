#pragma once
// The author's tool as a shell runs it, stopped by a signal once it has made
// its temporary folders: the tests that the tool leaves none behind and ends
// by the signal.

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
};

// Runs VARTOMEL_WORLD_BINARY with the arguments and TMPDIR set to
// `temporary`, waits until it holds `folders` folders named `prefix`* (at
// most 30 s, so that a broken tool cannot hang a test), sends the signal and
// waits for the end.
inline SignalledRun RunToolUntilSignalled(const std::vector<std::string>& arguments,
                                          const TempDir& temporary, const std::string& prefix,
                                          int folders, int signal) {
    SignalledRun run;
    const std::string log = temporary.File("out.txt");
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::setenv("TMPDIR", temporary.Path().c_str(), 1);
        if (::freopen(log.c_str(), "w", stdout) == nullptr) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(VARTOMEL_WORLD_BINARY)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(VARTOMEL_WORLD_BINARY, argv.data());
        ::_exit(127);
    }
    for (int k = 0; k < 3000 && FoldersStartingWith(temporary.Path(), prefix) < folders; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run.foldersBefore = FoldersStartingWith(temporary.Path(), prefix);
    ::kill(child, signal);
    ::waitpid(child, &run.status, 0);
    run.foldersAfter = FoldersStartingWith(temporary.Path(), prefix);
    std::ifstream in(log, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace vartomel::testing

/*
 * Starts a program with posix_spawn, its standard output sent to a file, then waits for that one
 * child with wait4. It fills a ChildRun with the wall time, the child's own user plus system time,
 * and whether it exited with status 0. If the spawn or the wait fails, the default ChildRun comes
 * back: not succeeded, zero times.
 */
#include "support/ChildProcess.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace skorvin::bench {
namespace {

double seconds(const timeval& value)
{
    return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) / 1e6;
}

} // namespace

ChildRun runChild(const std::vector<std::string>& command, const std::string& outputFile)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    // posix_spawn needs the argument vector ended by a null pointer; the pointers borrow command's
    // strings, which outlive the call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawn, unlike posix_spawnp, does no PATH search, so command[0] must be a path; the
    // child inherits this process's environment.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    // wait4 gives the usage of this one child, not of every child waited for so far.
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace skorvin::bench

// What the benchmark programs share: clocks, the best of repeated timings,
// and running a program as a child with its wall time and its processor
// time (from wait4). On a machine shared with other work the processor
// times are the steadier figures, so every child run reports both.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds on one of the system's clocks.
inline double clockSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Processor seconds of this process, every thread.
inline double processSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// Processor seconds of the calling thread.
inline double threadSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

inline double toSeconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
}

struct Timing {
    double wall = 1e9;
    double processor = 1e9;

    void keepBest(const Timing& other)
    {
        wall = std::min(wall, other.wall);
        processor = std::min(processor, other.processor);
    }
};

// Times `work` in this process: wall and processor seconds.
template <typename Work>
Timing timeHere(Work&& work)
{
    const Clock::time_point start = Clock::now();
    const double processStart = processSeconds();
    work();
    return {secondsSince(start), processSeconds() - processStart};
}

// A command line: the program, the blank-separated words of `parameters`,
// then `last` (a file, say).
inline std::vector<std::string> commandWords(const std::string& program, const std::string& parameters,
                                             const std::string& last)
{
    std::vector<std::string> words = {program};
    std::istringstream split(parameters);
    for (std::string word; split >> word;)
        words.push_back(word);
    words.push_back(last);
    return words;
}

struct ChildRun {
    Timing timing;
    int status = 0;
};

struct ChildFiles {
    std::string out;                  // standard output goes here
    std::string err = "/dev/null";    // standard error
};

// Runs words[0] (looked up on PATH when it has no slash) with the other
// words as its arguments, standard input from /dev/null. `whileRunning`,
// when given, is called about every 50 ms until the child ends.
inline ChildRun runChild(std::vector<std::string> words, const ChildFiles& files,
                         const std::function<void()>& whileRunning = {})
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    ChildRun run;
    rusage usage{};
    if (whileRunning) {
        while (wait4(child, &run.status, WNOHANG, &usage) == 0) {
            whileRunning();
            usleep(50'000);
        }
    } else {
        wait4(child, &run.status, 0, &usage);
    }
    run.timing = {secondsSince(start), toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

inline std::string firstLineOf(const std::string& path)
{
    std::string line;
    std::ifstream in(path);
    std::getline(in, line);
    return line;
}

inline std::string textOf(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace bench

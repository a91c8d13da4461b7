/*
 * Three clocks read as seconds in a double: the calling thread's processor time, that of
 * waited-for children, and the steady wall clock. Only the difference between two readings means
 * anything.
 */
#include "CpuTime.hpp"

#include <chrono>

#include <sys/resource.h>
#include <time.h>

namespace skorvin::bench {

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double childSeconds()
{
    rusage u{};
    // RUSAGE_CHILDREN counts only children already waited for, so a child still running adds
    // nothing yet.
    getrusage(RUSAGE_CHILDREN, &u);
    auto seconds = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace skorvin::bench

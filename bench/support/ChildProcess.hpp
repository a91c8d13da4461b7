#pragma once

#include <string>
#include <vector>

namespace skorvin::bench {

// One run of another program, measured by this one.
struct ChildRun {
    bool succeeded = false;      // it ended by itself with status 0
    double processorSeconds = 0; // its own user and system time, none of this program's
    double wallSeconds = 0;      // from just before it started to its end
};

// Runs command (the program's path, then its arguments) with its standard output going to
// outputFile ("/dev/null" to drop it), and waits for it to end.
ChildRun runChild(const std::vector<std::string>& command, const std::string& outputFile);

} // namespace skorvin::bench

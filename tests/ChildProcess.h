// Runs a piece of a test in a forked child, for what must not touch the test
// process itself: dropped privileges, resource limits. POSIX only.
#pragma once
#ifndef _WIN32

#include <functional>
#include <string>

namespace wadtest {

struct ChildResult {
    bool Exited = false;  // false: killed by a signal
    int Code = -1;        // exit code, or the signal
    std::string Output;   // what the child wrote to its report pipe
};

// Runs `body` in a child; `body` writes its findings through `report` and
// returns the exit code.
ChildResult RunInChild(const std::function<int(const std::function<void(const std::string&)>& report)>& body);

// Drops root to the unprivileged "nobody" user (no-op when not root).
bool DropPrivileges();

}  // namespace wadtest
#endif

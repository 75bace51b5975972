// fault_memory_runner PATH ROOM: runs the tool's job on PATH with the address
// space capped at what this fresh process holds plus ROOM bytes, and prints
// how it ended. A process of its own, so no heap freed earlier by a test can
// stretch the cap.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FaultFixture.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    const auto bytes = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + std::stoll(argv[2]));
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    std::fputs(wadtest::RunToolOn(argv[1]).c_str(), stdout);
    return 0;
}

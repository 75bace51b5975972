// Faults from resource limits set in a child process: the disk filling up
// during the save (a file-size limit, its signal ignored) and memory running
// out (an address-space limit). The user's file must come out as it went in.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "AddressSanitizer.h"
#include "ChildProcess.h"
#include "FaultFixture.h"

namespace wadtest {
namespace {

constexpr std::int64_t MiB = 1024 * 1024;

// The tool run in a child after `limit` set up its surroundings; the result
// is what RunToolOn tells.
std::string RunLimited(const std::string& path, const std::function<bool()>& limit) {
    const ChildResult child = RunInChild([&](const auto& report) {
        if (!limit()) return 3;
        report(RunToolOn(path));
        return 0;
    });
    if (!child.Exited || child.Code != 0) return "child ended with " + std::to_string(child.Code);
    return child.Output;
}

bool LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

class FaultLimitTest : public FaultTest {};

TEST_F(FaultLimitTest, DiskFullDuringSaveLeavesTheFileAsItWas) {
    MakeLibrary(2 * MiB);
    EXPECT_EQ(RunLimited(Path, [] { return LimitFileSize(MiB / 2); }), "Disk full");
    ExpectUntouched();
}

// A folder that takes no new file makes the save write over the file itself;
// running out of room there must not cost the old content either.
TEST_F(FaultLimitTest, DiskFullWhileSavingInPlaceLeavesTheFileAsItWas) {
    MakeLibrary(2 * MiB);
    ASSERT_EQ(::chmod(Path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(Dir.Path().c_str(), 0555), 0);  // no new file here for anyone but root
    EXPECT_EQ(RunLimited(Path, [] { return DropPrivileges() && LimitFileSize(MiB / 2); }), "Disk full");
    EXPECT_TRUE(ReadBytes(Path) == Original) << "the library changed";

    // With room enough the same save goes through, the old tail cut off.
    EXPECT_EQ(RunLimited(Path, [] { return DropPrivileges(); }), "fixed");
    ::chmod(Dir.Path().c_str(), 0755);
    EXPECT_TRUE(ReadBytes(Path) == FixedBytes());
    EXPECT_EQ(FolderEntries(Dir.Path()), std::vector<std::string>{Name});
}

// The tool run by a fresh process whose address space is capped at what it
// holds at start plus `room` bytes.
std::string RunWithRoom(const std::string& path, std::int64_t room) {
    const std::string command = std::string(VORNWAD_FAULT_MEMORY_RUNNER) + " '" + path + "' " + std::to_string(room);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    return output;
}

// Room for half the file runs out during the load; room for a little more
// than the file runs out while the fix builds its tables.
TEST_F(FaultLimitTest, OutOfMemoryDuringLoadOrFixLeavesTheFileAsItWas) {
#if VORNWAD_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves the address space a limit would cap";
#endif
    MakeLibrary(16 * MiB);
    for (const double room : {0.5, 1.1}) {
        SCOPED_TRACE(room);
        EXPECT_EQ(RunWithRoom(Path, static_cast<std::int64_t>(room * static_cast<double>(Original.size()))),
                  "Out of memory");
        ExpectUntouched();
    }
    EXPECT_EQ(RunWithRoom(Path, 4 * static_cast<std::int64_t>(Original.size())), "fixed");
}

}  // namespace
}  // namespace wadtest

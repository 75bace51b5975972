// Faults at exact points of a run, injected by tracing the tool's system
// calls from the parent (ptrace): a read that fails, the file shrinking after
// its size was taken, the process killed while it saves. No sleeps, no
// races: the traced child stands still while the parent acts.
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include "FaultFixture.h"

namespace wadtest {
namespace {

#if defined(__x86_64__)

struct SyscallStop {
    pid_t Pid;
    bool Entry;         // false: the call is returning
    long long Number;
    unsigned long long Fd;  // first argument
};

enum class Verdict { Go, Kill, FailWithIoError };

struct TracedRun {
    bool Killed = false;
    std::string Output;  // what RunToolOn told, when the child ran to its end
};

// Runs the tool on `path` in a traced child and asks `judge` at every system
// call stop what to do.
TracedRun RunTraced(const std::string& path, const std::function<Verdict(const SyscallStop&)>& judge) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        const std::string told = RunToolOn(path);
        if (::write(fds[1], told.data(), told.size()) < 0) ::_exit(98);
        ::_exit(0);
    }
    ::close(fds[1]);
    TracedRun run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool inCall = false;
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
        signal = 0;
        if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);  // not ours: deliver it
            continue;
        }
        inCall = !inCall;
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
        const Verdict verdict = judge({pid, inCall, static_cast<long long>(regs.orig_rax), regs.rdi});
        if (verdict == Verdict::Kill) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.Killed = true;
            break;
        }
        if (verdict == Verdict::FailWithIoError && !inCall) {
            regs.rax = static_cast<unsigned long long>(-EIO);
            ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
        }
    }
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) run.Output.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    return run;
}

// The file a descriptor of the stopped child stands for.
std::string FileOf(const SyscallStop& stop) {
    std::error_code error;
    const auto link = std::filesystem::read_symlink(
        "/proc/" + std::to_string(stop.Pid) + "/fd/" + std::to_string(stop.Fd), error);
    return error ? std::string() : link.string();
}

class FaultSyscallTest : public FaultTest {
protected:
    void SetUp() override {
        MakeLibrary(1024 * 1024);
        Path = std::filesystem::canonical(Path).string();
        Folder = std::filesystem::path(Path).parent_path().string();
    }

    // A read of the library itself (not of a pipe or a shared library).
    bool ReadsLibrary(const SyscallStop& stop) const { return stop.Number == SYS_read && FileOf(stop) == Path; }

    std::string Folder;
};

TEST_F(FaultSyscallTest, ReadErrorLeavesTheFileAsItWas) {
    int reads = 0;
    const TracedRun run = RunTraced(Path, [&](const SyscallStop& stop) {
        // The fifth read of the file: within the sections, past the header.
        if (ReadsLibrary(stop) && !stop.Entry && ++reads == 5) return Verdict::FailWithIoError;
        return Verdict::Go;
    });
    EXPECT_EQ(run.Output, "I/O error " + std::to_string(EIO));
    ExpectUntouched();
}

TEST_F(FaultSyscallTest, FileShrinkingAfterItsSizeWasTakenIsReadBeyondEndAndNotSaved) {
    const std::size_t half = Original.size() / 2;
    bool shrunk = false;
    const TracedRun run = RunTraced(Path, [&](const SyscallStop& stop) {
        // The size is taken before the first read: cut the file in half then.
        if (!shrunk && stop.Entry && ReadsLibrary(stop)) {
            shrunk = ::truncate(Path.c_str(), static_cast<off_t>(half)) == 0;
        }
        return Verdict::Go;
    });
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(run.Output, "Read beyond end of file");
    Original.resize(half);  // what the other process left is what must stay
    ExpectUntouched();
}

// Points in the save where the process dies: while it writes the new
// content, before that content is flushed, and right before it takes the
// file's place.
struct KillPoint {
    const char* Name;
    std::function<bool(const SyscallStop&, const std::string& folder)> Reached;
};

TEST_F(FaultSyscallTest, KilledDuringTheSaveLosesNothingAndTheNextRunWorks) {
    const std::vector<std::uint8_t> fixed = FixedBytes();
    const KillPoint points[] = {
        {"write", [](const SyscallStop& s, const std::string& folder) {
             return s.Number == SYS_write && FileOf(s).rfind(folder + "/", 0) == 0;
         }},
        {"flush", [](const SyscallStop& s, const std::string&) {
             return s.Number == SYS_fsync || s.Number == SYS_fdatasync;
         }},
        {"rename", [](const SyscallStop& s, const std::string&) {
             return s.Number == SYS_rename || s.Number == SYS_renameat || s.Number == SYS_renameat2;
         }},
    };
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.Name);
        WriteBytes(Path, Original);
        const TracedRun run = RunTraced(Path, [&](const SyscallStop& stop) {
            return stop.Entry && point.Reached(stop, Folder) ? Verdict::Kill : Verdict::Go;
        });
        ASSERT_TRUE(run.Killed) << run.Output;
        EXPECT_TRUE(ReadBytes(Path) == Original) << "the library changed";

        // What the killed run left behind does not trip the next one, and the
        // next one adds nothing beside the library.
        const auto leftBehind = FolderEntries(Dir.Path());
        EXPECT_EQ(RunToolOn(Path), "fixed");
        EXPECT_TRUE(ReadBytes(Path) == fixed);
        EXPECT_EQ(FolderEntries(Dir.Path()), leftBehind);
        for (const auto& name : leftBehind)
            if (name != Name) std::filesystem::remove(Dir.Path() / name);
    }
}

#else
TEST(FaultSyscallTest, NeedsX86_64) { GTEST_SKIP() << "system call tracing is written for x86-64"; }
#endif

}  // namespace
}  // namespace wadtest

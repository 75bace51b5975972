/*
 * Runs a test body in a forked child that reports through a pipe, and drops root to the nobody
 * user. The parent drains the pipe before waiting, so a child that writes a lot never blocks on a
 * full pipe.
 */
#ifndef _WIN32
#include "ChildProcess.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

namespace wadtest {

ChildResult RunInChild(const std::function<int(const std::function<void(const std::string&)>& report)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int writeEnd = fds[1];
        // 99 stays the exit code when body throws, and 98 is used when a report write fails.
        int code = 99;
        try {
            code = body([writeEnd](const std::string& text) {
                if (::write(writeEnd, text.data(), text.size()) < 0) ::_exit(98);
            });
        } catch (...) {
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) result.Output.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.Exited = WIFEXITED(status);
    result.Code = result.Exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

bool DropPrivileges() {
    if (::geteuid() != 0) return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return false;
    // Groups go before the user: after setuid the process may no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

}  // namespace wadtest
#endif

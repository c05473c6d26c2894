#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

// The unprivileged user and group "nobody" of Debian.
inline constexpr uid_t kNobody = 65534;

// Runs work in a child process as nobody, without supplementary groups, and returns what work
// returned: empty when all went as expected, else what went wrong. The tests run as root, whom
// permission bits do not bind; a child drops that privilege for good without touching the test.
inline std::string asNobody(const std::function<std::string()> &work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe to the child";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string complaint;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            complaint = "cannot become nobody";
        else
            complaint = work();
        (void)!::write(pipeFds[1], complaint.data(), complaint.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string complaint;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        complaint.append(buffer, std::size_t(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        complaint += " (the child did not end normally)";
    return complaint;
}

// Runs body, assertions and all, as nobody: a failure in the child is printed there and fails
// the test here as well.
inline void expectAsNobody(const std::function<void()> &body)
{
    EXPECT_EQ(asNobody([&] {
                  body();
                  return ::testing::Test::HasFailure() ? std::string("failed as nobody (above)")
                                                       : std::string();
              }),
              "");
}

} // namespace support

#include "files/filelock.h"

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace files {

namespace {

constexpr auto kLongestWaitForLock = std::chrono::seconds(5);
constexpr auto kLockRetryPause = std::chrono::milliseconds(20);

} // namespace

bool lockExclusively(int descriptor, const std::string &holder, std::string &reason,
                     const std::atomic<bool> *stop)
{
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWaitForLock;
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (std::chrono::steady_clock::now() >= giveUp) {
            reason = holder + " did not finish in time";
            return false;
        }
        if (stopAsked(stop)) {
            reason = kStoppedReason;
            return false;
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
    return true;
}

} // namespace files

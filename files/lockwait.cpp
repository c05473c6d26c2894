// The wait for a lock, the same on both systems; each takes its locks in filelock.cpp (Linux)
// or winsystem.cpp (Windows) through it.
#include "files/filelock.h"

#include <chrono>
#include <thread>

namespace files {

namespace {

constexpr auto kLongestWaitForLock = std::chrono::seconds(5);
constexpr auto kLockRetryPause = std::chrono::milliseconds(20);

} // namespace

bool waitForLock(const std::function<LockTry()> &tryOnce, const std::string &holder,
                 std::string &reason, const std::atomic<bool> *stop)
{
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWaitForLock;
    while (tryOnce() == LockTry::Held) {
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

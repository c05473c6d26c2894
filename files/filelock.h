#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace files {

// Takes an exclusive advisory lock (flock) on descriptor, waiting up to a few seconds for
// another program that holds it. A file system without locks counts as locked: the file is
// then written unlocked, as any other program would write it. On giving up, reason says that
// what holds it (another save, say) did not finish in time. A stop set while it waits ends
// the wait at once, unlocked, with kStoppedReason.
bool lockExclusively(int descriptor, const std::string &holder, std::string &reason,
                     const std::atomic<bool> *stop = nullptr);

inline constexpr const char *kStoppedReason = "the save was stopped";

// One try at a lock without waiting: taken (as where the file system has no locks), or held
// by another.
enum class LockTry { Taken, Held };

// The wait both systems' locks share: tries tryOnce until the lock is taken, for up to a few
// seconds and only until a stop is asked for; false then, with the reason.
bool waitForLock(const std::function<LockTry()> &tryOnce, const std::string &holder,
                 std::string &reason, const std::atomic<bool> *stop);

// Whether the one who started a wait has asked for it to end.
inline bool stopAsked(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

} // namespace files

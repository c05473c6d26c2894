// The exclusive lock on Windows: LockFileEx on one byte far past the end of any real file.
// Windows' byte-range locks are binding on every read and write of the range they cover, where
// Linux's flock binds only those who ask for it; the byte locked here lies where no file's
// contents reach, so that the lock keeps saves and appends in turn and never holds up a reader.
#include "files/filelock.h"

#include "files/winsystem.h"

#include <chrono>
#include <thread>

namespace formulas {

namespace {

constexpr auto kLongestWaitForLock = std::chrono::seconds(5);
constexpr auto kLockRetryPause = std::chrono::milliseconds(20);
constexpr DWORD kLockedByteHigh = 0x7FFFFFFF; // offset 2^63 - 2^32: past any file

OVERLAPPED lockedByte()
{
    OVERLAPPED where = {};
    where.Offset = 0;
    where.OffsetHigh = kLockedByteHigh;
    return where;
}

} // namespace

bool lockExclusively(int descriptor, const std::string &holder, std::string &reason)
{
    const HANDLE handle = handleOf(descriptor);
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWaitForLock;
    for (;;) {
        OVERLAPPED where = lockedByte();
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &where))
            return true;
        // A file system without locks counts as locked, as on Linux.
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING)
            return true;
        if (std::chrono::steady_clock::now() >= giveUp) {
            reason = holder + " did not finish in time";
            return false;
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

} // namespace formulas

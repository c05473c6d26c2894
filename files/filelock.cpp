/*
 * Supplies the flock attempt that waitForLock repeats, so that waiting and stopping are handled
 * there.
 */
#include "files/filelock.h"

#include <sys/file.h>

#include <cerrno>

namespace files {

bool lockExclusively(int descriptor, const std::string &holder, std::string &reason,
                     const std::atomic<bool> *stop)
{
    return waitForLock(
        [descriptor] {
            // Only EINTR repeats the call here; LOCK_NB makes a held lock return at once instead
            // of blocking past a stop.
            while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
                if (errno == EWOULDBLOCK)
                    return LockTry::Held;
                if (errno != EINTR)
                    return LockTry::Taken; // a file system without locks
            }
            return LockTry::Taken;
        },
        holder, reason, stop);
}

} // namespace files

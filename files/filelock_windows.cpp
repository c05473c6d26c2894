// The exclusive lock on Windows (files/winsystem.h tells how it is taken).
#include "files/filelock.h"

#include "files/winsystem.h"

namespace files {

bool lockExclusively(int descriptor, const std::string &holder, std::string &reason,
                     const std::atomic<bool> *stop)
{
    return lockByte(handleOf(descriptor), 0, holder, reason, stop);
}

} // namespace files

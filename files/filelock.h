#pragma once

#include <string>

namespace files {

// Takes an exclusive advisory lock (flock) on descriptor, waiting up to a few seconds for
// another program that holds it. A file system without locks counts as locked: the file is
// then written unlocked, as any other program would write it. On giving up, reason says that
// what holds it (another save, say) did not finish in time.
bool lockExclusively(int descriptor, const std::string &holder, std::string &reason);

} // namespace files

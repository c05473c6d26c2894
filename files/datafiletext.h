#pragma once

// What the data file readers of both systems say about a file they do not read.
#include "files/datafile.h"

#include <string>

namespace files {

FileContents unreadableFile(std::string reason);
std::string tooLargeReason();     // a file past the size rule
std::string grewTooLargeReason(); // a file that passed it while being read

} // namespace files

#pragma once

#include "files/uniquefd.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// A file the programs keep open while they read it and add to it (the formula history), through
// the system's own calls. One implementation per system, chosen at build time: openfile.cpp on
// Linux, openfile_windows.cpp on Windows.
namespace files {

// What a failed call left: errno on Linux, GetLastError() on Windows.
struct SystemError
{
    unsigned long code = 0;
};

// Nothing was at the name.
bool isMissing(SystemError error);

// The system's reason ("Permission denied"), in the same words on both systems where the
// failure is the same.
std::string reasonOf(SystemError error);

struct FileStatus
{
    enum class Kind { File, Folder, Link, Other };
    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    // Together the file's identity: the same two, the same file.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

enum class FileAccess {
    Read,
    Append, // read and append, created when missing
};

// Opens file to read or to append to. Never held up by what is at the name (a pipe planted
// there is not waited for), and shared with every other program's reads, appends and renames.
UniqueFd openFile(const std::filesystem::path &file, FileAccess access, SystemError &error);

std::optional<FileStatus> statusOf(int descriptor, SystemError &error);

// Of what is at path: the file a link leads to, or with followLinks false the link itself.
std::optional<FileStatus> statusAt(const std::filesystem::path &path, bool followLinks,
                                   SystemError &error);

// One write at the end of a file opened to append: the number of bytes written, 0 when none
// could be (a full disk), -1 on failure.
long long appendSome(int descriptor, const char *bytes, std::size_t size, SystemError &error);

// Cuts the file back to size bytes.
bool truncateFile(int descriptor, std::uint64_t size, SystemError &error);

// Reads from offset without moving anything a write depends on: the number of bytes read, 0 at
// the end, -1 on failure.
long long readAt(int descriptor, char *bytes, std::size_t size, std::uint64_t offset,
                 SystemError &error);

// Removes the name of a plain file.
bool removeFile(const std::filesystem::path &file, SystemError &error);

} // namespace files

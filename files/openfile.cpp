// The history's file calls on Linux.
#include "files/openfile.h"

#include "files/datafile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Thin layer over the POSIX calls that open, examine, extend, cut, read and unlink a file. A
// failing call copies errno into the caller's SystemError and returns an empty, invalid, false or
// -1 result; on success error stays as it was, so it means something only after a failure. Nothing
// is kept between calls: the caller owns the descriptor from openFile and lends it to statusOf,
// appendSome, truncateFile and readAt, while statusAt and removeFile go by path.
SystemError lastError()
{
    return {static_cast<unsigned long>(errno)};
}

FileStatus statusFrom(const struct stat &info)
{
    FileStatus status;
    status.kind = S_ISREG(info.st_mode)   ? FileStatus::Kind::File
                  : S_ISDIR(info.st_mode) ? FileStatus::Kind::Folder
                  : S_ISLNK(info.st_mode) ? FileStatus::Kind::Link
                                          : FileStatus::Kind::Other;
    status.size = std::uint64_t(info.st_size);
    status.device = std::uint64_t(info.st_dev);
    status.inode = std::uint64_t(info.st_ino);
    return status;
}

} // namespace

bool isMissing(SystemError error)
{
    return error.code == ENOENT;
}

std::string reasonOf(SystemError error)
{
    return systemReason(int(error.code));
}

// Non-blocking, so that a pipe planted at the name cannot hold the program at the open.
UniqueFd openFile(const std::filesystem::path &file, FileAccess access, SystemError &error)
{
    // Append also opens for reading, so that readAt works on the same descriptor; O_APPEND makes
    // the kernel place each write at the current end.
    const int flags = access == FileAccess::Append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY;
    UniqueFd opened(::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!opened.valid())
        error = lastError();
    return opened;
}

std::optional<FileStatus> statusOf(int descriptor, SystemError &error)
{
    struct stat info = {};
    if (::fstat(descriptor, &info) != 0) {
        error = lastError();
        return std::nullopt;
    }
    return statusFrom(info);
}

std::optional<FileStatus> statusAt(const std::filesystem::path &path, bool followLinks,
                                   SystemError &error)
{
    struct stat info = {};
    if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
        error = lastError();
        return std::nullopt;
    }
    return statusFrom(info);
}

long long appendSome(int descriptor, const char *bytes, std::size_t size, SystemError &error)
{
    for (;;) {
        // May take fewer bytes than asked: 40 of 100 returns 40, and the other 60 are left to the
        // caller.
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written >= 0)
            return written;
        // A signal that came before any byte was written is no failure, so the call is repeated.
        if (errno != EINTR) {
            error = lastError();
            return -1;
        }
    }
}

bool truncateFile(int descriptor, std::uint64_t size, SystemError &error)
{
    // A size beyond the present end would lengthen the file with zero bytes.
    if (::ftruncate(descriptor, off_t(size)) == 0)
        return true;
    error = lastError();
    return false;
}

long long readAt(int descriptor, char *bytes, std::size_t size, std::uint64_t offset,
                 SystemError &error)
{
    for (;;) {
        // pread takes its own offset and leaves the descriptor's position alone.
        const ssize_t got = ::pread(descriptor, bytes, size, off_t(offset));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error = lastError();
            return -1;
        }
    }
}

bool removeFile(const std::filesystem::path &file, SystemError &error)
{
    if (::unlink(file.c_str()) == 0)
        return true;
    error = lastError();
    return false;
}

} // namespace files

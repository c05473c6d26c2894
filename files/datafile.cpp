// Reading a data file on Linux; datafile_windows.cpp does the same on Windows, and
// datafiletext.cpp holds what both share.
#include "files/datafile.h"

#include "files/datafiletext.h"
#include "files/uniquefd.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <locale.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Only a plain file is read: a folder cannot be, and a pipe or device could block the
// program or never end.
std::string whyNotReadable(const struct stat &info)
{
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a file";
    if (!S_ISREG(info.st_mode))
        return "it is not a plain file";
    if (!fitsDataFile(std::uint64_t(info.st_size)))
        return tooLargeReason();
    return {};
}

} // namespace

FileContents readDataFile(const std::filesystem::path &file)
{
    // Non-blocking, so that a pipe planted at the name cannot hold the program at the open.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return {FileContents::Status::Missing, {}, "it does not exist"};
        return unreadableFile(systemFailure("it cannot be opened", errno));
    }
    return readOpenFile(fd.get());
}

FileContents readOpenFile(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return unreadableFile(systemFailure("it cannot be read", errno));
    if (std::string why = whyNotReadable(info); !why.empty())
        return unreadableFile(why);
    FileContents contents{FileContents::Status::Read, {}, {}};
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return unreadableFile(systemFailure("it cannot be read", errno));
        }
        contents.bytes.append(buffer, std::size_t(got));
        if (!fitsDataFile(contents.bytes.size()))
            return unreadableFile(grewTooLargeReason());
    }
    return contents;
}

std::string systemReason(int error)
{
    if (error == 0)
        return "unknown error";
    // In the language of the messages around it, whatever the user's locale: the desktop
    // toolkit takes LC_MESSAGES from the environment, and strerror follows it.
    static const locale_t kC = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (kC == locale_t(0))
        return std::generic_category().message(error);
    return strerror_l(error, kC);
}

} // namespace files

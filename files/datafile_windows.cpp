// Reading a data file on Windows: the same checks as on Linux, through the wide system calls.
#include "files/datafile.h"

#include "files/datafiletext.h"
#include "files/uniquefd.h"
#include "files/winsystem.h"

#include <system_error>

#include <fcntl.h>

namespace files {

// The C runtime's words for errno, which on Windows follow no locale.
std::string systemReason(int error)
{
    if (error == 0)
        return "unknown error";
    return std::generic_category().message(error);
}

FileContents readDataFile(const std::filesystem::path &file)
{
    // A folder cannot be opened as a file at all; it is told apart first, as on Linux.
    const DWORD attributes = GetFileAttributesW(systemPath(file).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return unreadableFile("it is a folder, not a file");
    UniqueHandle opened = openShared(file);
    if (!opened.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {FileContents::Status::Missing, {}, "it does not exist"};
        return unreadableFile(windowsFailure("it cannot be opened", error));
    }
    const UniqueFd fd(descriptorOf(std::move(opened), _O_RDONLY));
    if (!fd.valid())
        return unreadableFile("it cannot be opened: too many files are open");
    return readOpenFile(fd.get());
}

// Only a file on a disk is read: a device (CON, a serial port) or a pipe could block the
// program or never end.
FileContents readOpenFile(int fd)
{
    const HANDLE handle = handleOf(fd);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return unreadableFile("it is not a plain file");
    if (!GetFileInformationByHandle(handle, &info))
        return unreadableFile(windowsFailure("it cannot be read", GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return unreadableFile("it is a folder, not a file");
    const std::uint64_t size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (!fitsDataFile(size))
        return unreadableFile(tooLargeReason());
    FileContents contents{FileContents::Status::Read, {}, {}};
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr))
            return unreadableFile(windowsFailure("it cannot be read", GetLastError()));
        if (got == 0)
            break;
        contents.bytes.append(buffer, got);
        if (!fitsDataFile(contents.bytes.size()))
            return unreadableFile(grewTooLargeReason());
    }
    return contents;
}

} // namespace files

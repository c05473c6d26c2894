// Reading a data file on Windows: the same checks as on Linux, through the wide system calls.
#include "files/datafile.h"

#include "files/uniquefd.h"
#include "files/winsystem.h"

#include <system_error>

#include <fcntl.h>

namespace files {

namespace {

FileContents unreadable(std::string reason)
{
    return {FileContents::Status::Unreadable, {}, std::move(reason)};
}

std::string tooLarge()
{
    return "it is larger than " + std::to_string(kLargestDataFile >> 20) +
           " MB, far more than 100 formulas need";
}

} // namespace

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
        return unreadable("it is a folder, not a file");
    UniqueHandle opened = openShared(file);
    if (!opened.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {FileContents::Status::Missing, {}, "it does not exist"};
        return unreadable(windowsFailure("it cannot be opened", error));
    }
    const UniqueFd fd(descriptorOf(std::move(opened), _O_RDONLY));
    if (!fd.valid())
        return unreadable("it cannot be opened: too many files are open");
    return readOpenFile(fd.get());
}

// Only a file on a disk is read: a device (CON, a serial port) or a pipe could block the
// program or never end.
FileContents readOpenFile(int fd)
{
    const HANDLE handle = handleOf(fd);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return unreadable("it is not a plain file");
    if (!GetFileInformationByHandle(handle, &info))
        return unreadable(windowsFailure("it cannot be read", GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return unreadable("it is a folder, not a file");
    const std::uint64_t size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > kLargestDataFile)
        return unreadable(tooLarge());
    FileContents contents{FileContents::Status::Read, {}, {}};
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr))
            return unreadable(windowsFailure("it cannot be read", GetLastError()));
        if (got == 0)
            break;
        contents.bytes.append(buffer, got);
        if (contents.bytes.size() > kLargestDataFile)
            return unreadable("it grew larger than " + std::to_string(kLargestDataFile >> 20) +
                              " MB while being read");
    }
    return contents;
}

} // namespace files

// The history's file calls on Windows: handles shared with every other reader, writer and
// rename (so that a save can put a new file in place while another program has it open),
// appends at the end of the file as one write each, reads at an offset.
#include "files/openfile.h"

#include "files/winsystem.h"

#include <fcntl.h>

namespace files {

namespace {

// Does each operation with a Win32 call on the handle behind a C runtime descriptor, and turns the
// results into the values openfile.h promises. openFile makes the handle and wraps it in a
// descriptor; statusOf, appendSome, truncateFile and readAt get the handle back with handleOf.
// statusAt opens a short-lived handle of its own and shares statusOfHandle with statusOf. Failures
// go out through the caller's SystemError, which has to be filled before another system call can
// change GetLastError().
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// WriteFile and ReadFile count in 32 bits, so a larger size_t must be cut before the cast to
// DWORD. A 3 GiB request moves at most 1 GiB, and the returned count tells the caller how far it
// got.
constexpr DWORD kLargestCall = 1u << 30;

SystemError lastError()
{
    return {GetLastError()};
}

std::optional<FileStatus> statusOfHandle(HANDLE handle, bool link, SystemError &error)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(handle, &info)) {
        error = lastError();
        return std::nullopt;
    }
    FileStatus status;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        status.kind = FileStatus::Kind::Folder;
    else if (link)
        status.kind = FileStatus::Kind::Link;
    else if (GetFileType(handle) == FILE_TYPE_DISK &&
             !(info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE))
        status.kind = FileStatus::Kind::File;
    // Windows gives size and index as 32-bit halves: high 1 and low 5 make 4294967301.
    status.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.device = info.dwVolumeSerialNumber;
    status.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return status;
}

// Splits an offset into the two halves ReadFile expects: 4294967301 becomes OffsetHigh 1 and
// Offset 5.
OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED where = {};
    where.Offset = DWORD(offset & 0xFFFFFFFF);
    where.OffsetHigh = DWORD(offset >> 32);
    return where;
}

} // namespace

bool isMissing(SystemError error)
{
    // Windows tells a missing file from a missing folder on the way to it; ENOENT on Linux covers
    // both, so both count here.
    return error.code == ERROR_FILE_NOT_FOUND || error.code == ERROR_PATH_NOT_FOUND;
}

std::string reasonOf(SystemError error)
{
    return windowsReason(error.code);
}

UniqueFd openFile(const std::filesystem::path &file, FileAccess access, SystemError &error)
{
    const bool append = access == FileAccess::Append;
    UniqueHandle opened(CreateFileW(
        systemPath(file).c_str(), append ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, kShareAll,
        nullptr, append ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.valid()) {
        // A folder cannot be opened as a file; it is told apart as on Linux, by its status.
        error = lastError();
        return {};
    }
    UniqueFd fd(descriptorOf(std::move(opened), append ? _O_RDWR : _O_RDONLY));
    if (!fd.valid())
        error = {ERROR_TOO_MANY_OPEN_FILES};
    return fd;
}

std::optional<FileStatus> statusOf(int descriptor, SystemError &error)
{
    // Never a link: openFile opens without FILE_FLAG_OPEN_REPARSE_POINT, so its handle is already
    // on the file a link leads to.
    return statusOfHandle(handleOf(descriptor), false, error);
}

std::optional<FileStatus> statusAt(const std::filesystem::path &path, bool followLinks,
                                   SystemError &error)
{
    const std::wstring name = systemPath(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = lastError();
        return std::nullopt;
    }
    const bool link = !followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // Access 0 is enough to query a file without asking to read it, and FILE_FLAG_BACKUP_SEMANTICS
    // is what lets a folder be opened. Without the reparse flag the open goes through a link to
    // its target.
    const UniqueHandle opened(CreateFileW(
        name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (link ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr));
    if (!opened.valid()) {
        error = lastError();
        return std::nullopt;
    }
    return statusOfHandle(opened.get(), link, error);
}

// At the end of the file, whatever others appended meanwhile: the offset that means "the end".
long long appendSome(int descriptor, const char *bytes, std::size_t size, SystemError &error)
{
    OVERLAPPED end = {};
    end.Offset = 0xFFFFFFFF;
    end.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    const DWORD chunk = size > kLargestCall ? kLargestCall : DWORD(size);
    if (!WriteFile(handleOf(descriptor), bytes, chunk, &written, &end)) {
        error = lastError();
        // A full disk is reported as 0 bytes written, not as -1, though error is filled all the
        // same.
        if (error.code == ERROR_DISK_FULL || error.code == ERROR_HANDLE_DISK_FULL)
            return 0;
        return -1;
    }
    return written;
}

bool truncateFile(int descriptor, std::uint64_t size, SystemError &error)
{
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = LONGLONG(size);
    // Sets the end directly, without moving the file position first.
    if (SetFileInformationByHandle(handleOf(descriptor), FileEndOfFileInfo, &end, sizeof end))
        return true;
    error = lastError();
    return false;
}

long long readAt(int descriptor, char *bytes, std::size_t size, std::uint64_t offset,
                 SystemError &error)
{
    // On a handle opened for synchronous use the read still moves the file position; appends are
    // not affected, since appendSome names the end itself.
    OVERLAPPED where = at(offset);
    DWORD got = 0;
    const DWORD chunk = size > kLargestCall ? kLargestCall : DWORD(size);
    if (ReadFile(handleOf(descriptor), bytes, chunk, &got, &where))
        return got;
    // With an explicit offset, reading at or past the end fails with this code, where pread would
    // return 0.
    if (GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    error = lastError();
    return -1;
}

bool removeFile(const std::filesystem::path &file, SystemError &error)
{
    if (DeleteFileW(systemPath(file).c_str()))
        return true;
    error = lastError();
    return false;
}

} // namespace files

/*
 * Gives the Windows code its text conversions, path forms, error wording, file opening and locks.
 * Paths pass through systemPath before CreateFileW sees them, and the opened handle can then be
 * locked with lockByte or handed to the C runtime by descriptorOf. Error codes go through
 * windowsReason, which searches a fixed table first and asks the system only for codes not found
 * there. The functions share no mutable state, so a caller has to fetch GetLastError itself before
 * another call changes it.
 */
#include "files/winsystem.h"

#include "files/filelock.h"

#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <io.h>

namespace files {

namespace {

struct Reason
{
    DWORD error;
    const char *text;
};

// The failures both systems know, in the GNU C library's words, so that a message reads the
// same on either.
constexpr Reason kSharedReasons[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_DRIVE, "No such file or directory"},
    {ERROR_BAD_NETPATH, "No such file or directory"},
    {ERROR_BAD_NET_NAME, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_PRIVILEGE_NOT_HELD, "Permission denied"},
    {ERROR_SHARING_VIOLATION, "Device or resource busy"},
    {ERROR_LOCK_VIOLATION, "Device or resource busy"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_WRITE_PROTECT, "Read-only file system"},
    {ERROR_FILE_EXISTS, "File exists"},
    {ERROR_ALREADY_EXISTS, "File exists"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_DIR_NOT_EMPTY, "Directory not empty"},
    {ERROR_NOT_SAME_DEVICE, "Invalid cross-device link"},
    {ERROR_BROKEN_PIPE, "Broken pipe"},
    {ERROR_NO_DATA, "Broken pipe"},
    {ERROR_IO_DEVICE, "Input/output error"},
    {ERROR_CRC, "Input/output error"},
};

std::string systemMessage(DWORD error)
{
    // FormatMessageW allocates the buffer itself and stores its address here, hence the cast of
    // &text below and the LocalFree after the copy. On failure the pointer stays null, which
    // LocalFree accepts.
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    // One line, without the sentence's full stop: the reason ends a sentence of ours.
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    // Covers a failed lookup as well as a message that held nothing but stops and line ends.
    if (message.empty())
        return "error " + std::to_string(error);
    return utf8FromWide(message);
}

} // namespace

std::wstring wideFromUtf8(std::string_view text)
{
    // The system call takes its length as an int and treats zero as an error, so empty and
    // oversized text both give an empty result.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    // The first call, given no buffer, only counts the UTF-16 units needed; with an explicit input
    // length no terminator is counted.
    std::wstring wide(std::size_t(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string utf8FromWide(std::wstring_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(std::size_t(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0,
                                                       nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(),
                        static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

std::wstring systemPath(const std::filesystem::path &path)
{
    const std::wstring given = path.native();
    // A path already marked, or naming a device, must not be marked a second time.
    if (given.starts_with(L"\\\\?\\") || given.starts_with(L"\\\\.\\"))
        return given;
    // GetFullPathNameW makes the path absolute and turns slashes into backslashes, as the
    // marked form needs; it resolves "." and ".." by their names, as Windows always does.
    std::wstring full(MAX_PATH, L'\0');
    // On success the length leaves out the terminating null; for a short buffer it is the size
    // needed, null included. A full path of 300 characters thus returns 301 first, then 300 once
    // the buffer has grown, which ends the loop.
    for (;;) {
        const DWORD length =
            GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return given;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (full.starts_with(L"\\\\.\\")) // a device, such as CON
        return full;
    // Tested after the device form, which also starts with two backslashes. Those two are dropped
    // here: \\server\share\a becomes \\?\UNC\server\share\a.
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string windowsReason(DWORD error)
{
    for (const Reason &reason : kSharedReasons)
        if (reason.error == error)
            return reason.text;
    return systemMessage(error);
}

std::string windowsFailure(std::string_view what, DWORD error)
{
    return std::string(what) + ": " + windowsReason(error);
}

UniqueHandle openShared(const std::filesystem::path &file, DWORD access)
{
    // Sharing for deletion is what lets another program rename a file over this one while it is
    // open. OPEN_EXISTING makes a missing file a failure instead of creating it.
    return UniqueHandle(CreateFileW(systemPath(file).c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int descriptorOf(UniqueHandle handle, int flags)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle.get()),
                                           flags | _O_BINARY | _O_NOINHERIT);
    // From here closing the descriptor also closes the handle, so ownership must be given up to
    // avoid a second close. On failure the parameter still owns the handle and closes it.
    if (descriptor >= 0)
        handle.release();
    return descriptor;
}

bool lockByte(HANDLE file, DWORD which, const std::string &holder, std::string &reason,
              const std::atomic<bool> *stop)
{
    return waitForLock(
        [file, which] {
            // Each try returns at once, leaving the waiting to waitForLock. The offsets for 0 and
            // 1 are neighbouring bytes, so the two locks do not collide.
            OVERLAPPED where = {};
            where.Offset = which;
            where.OffsetHigh = 0x7FFFFFFF; // 2^63 - 2^32 and on: past any file
            if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &where))
                return LockTry::Taken;
            const DWORD error = GetLastError();
            return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockTry::Held
                                                                              : LockTry::Taken;
        },
        holder, reason, stop);
}

HANDLE handleOf(int descriptor)
{
    // The descriptor keeps ownership: the caller must not close this handle or wrap it in a
    // UniqueHandle.
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

} // namespace files

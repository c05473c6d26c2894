#pragma once

// Windows only: what the Windows implementations of the files layer share, and what the
// console program takes from them. Paths go to the system through its wide (UTF-16) calls,
// never through the ANSI code page, which cannot hold every character of a name.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <windows.h>

namespace files {

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// The path as the wide calls take it: absolute, with backslashes, and marked (\\?\) so that
// no length limit applies.
std::wstring systemPath(const std::filesystem::path &path);

// The system's reason for a failed call, in the words the Linux build gives for the same
// failure ("Permission denied"), else in Windows' own.
std::string windowsReason(DWORD error);

// What failed, with the system's reason ("it cannot be opened: Permission denied").
std::string windowsFailure(std::string_view what, DWORD error);

// Owns one handle and closes it when it goes.
class UniqueHandle
{
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : m_handle(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle &&other) noexcept : m_handle(other.release()) {}
    UniqueHandle &operator=(UniqueHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = other.release();
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle &) = delete;
    UniqueHandle &operator=(const UniqueHandle &) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE release()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    void reset()
    {
        if (valid())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// Opens an existing file for reading, shared with every other reader and writer and with
// renames over it, as the programs' own saves make them; invalid on failure (GetLastError).
UniqueHandle openShared(const std::filesystem::path &file, DWORD access = GENERIC_READ);

// Takes an exclusive lock on one byte of the file far past the end of any real file, waiting
// up to a few seconds for another program that holds it; which (0, 1) chooses the byte, so that
// a file can be held for an append and for its replacement apart, as Linux locks the file and
// its folder. Windows' byte-range locks bind every read and write of the range they cover; no
// file's contents reach these bytes, so the locks keep writers in turn and never hold up a
// reader. A file system without locks counts as locked. A stop ends the wait as
// lockExclusively's does.
bool lockByte(HANDLE file, DWORD which, const std::string &holder, std::string &reason,
              const std::atomic<bool> *stop = nullptr);

// The descriptor of the C runtime that takes over handle, for the code that works with
// descriptors on both systems; -1 on failure, the handle then closed.
int descriptorOf(UniqueHandle handle, int flags);

// The handle behind a descriptor of the C runtime.
HANDLE handleOf(int descriptor);

} // namespace files

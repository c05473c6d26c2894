// One save of a file on Windows, with the guarantees of the Linux save: the new file is written
// whole under a fresh name in the same folder, takes the old file's access list (its DACL, as
// protected or inheriting as it was) and attributes, is flushed (FlushFileBuffers), and only
// then is renamed over the old one in one step (renameOver), so that the name always holds a
// whole file; a new file is moved into place with MoveFileExW, written through, which never
// replaces one another program made meanwhile. A save never goes further than the user could by
// hand: a read-only file, or one the user may not write, is refused with the reason, and so is
// one whose access list cannot be kept. The old file is held open and locked (LockFileEx) from
// begin() to the end of the replacement, so that two programs saving at once take turns and
// each reads what the other wrote.
#include "files/filereplacement.h"

#include "files/winsystem.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <aclapi.h>
#include <fcntl.h>

namespace files {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kNumberDigits = 16;
constexpr const wchar_t *kNewSuffix = L".new";
// A save takes well under a second; a new file older than this was left by one that was killed.
constexpr auto kStaleAfter = std::chrono::minutes(1);
// The attributes a user sets on a file, which a save keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::wstring freshName(const std::wstring &name)
{
    std::random_device random;
    const unsigned long long number = (static_cast<unsigned long long>(random()) << 32) ^ random();
    wchar_t digits[kNumberDigits + 1];
    std::swprintf(digits, kNumberDigits + 1, L"%016llx", number);
    return L"." + name + L"." + digits + kNewSuffix;
}

bool isFreshName(std::wstring_view entry, const std::wstring &name)
{
    const std::wstring prefix = L"." + name + L".";
    const std::wstring_view suffix = kNewSuffix;
    if (entry.size() != prefix.size() + kNumberDigits + suffix.size() ||
        !entry.starts_with(prefix) || !entry.ends_with(suffix))
        return false;
    const std::wstring_view digits = entry.substr(prefix.size(), kNumberDigits);
    return digits.find_first_not_of(L"0123456789abcdef") == std::wstring_view::npos;
}

std::chrono::system_clock::time_point timeOf(FILETIME time)
{
    // FILETIME counts 100 ns from 1601; the system clock counts from 1970.
    constexpr unsigned long long kFrom1601To1970 = 116444736000000000ULL;
    const unsigned long long ticks =
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds((ticks - kFrom1601To1970) * 100)));
}

// A save killed before its rename leaves its new file behind. Only a plain file (never a link)
// under a name a save of this file gives and older than any save takes is taken for one.
void removeStaleNewFiles(const std::wstring &folder, const std::wstring &name)
{
    WIN32_FIND_DATAW found = {};
    const std::wstring pattern = folder + L"\\." + name + L".*" + kNewSuffix;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const auto now = std::chrono::system_clock::now();
    do {
        const bool plain =
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        if (plain && isFreshName(found.cFileName, name) &&
            now - timeOf(found.ftLastWriteTime) > kStaleAfter)
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool writeAll(HANDLE file, std::string_view bytes, std::string &reason)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : DWORD(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            reason = windowsFailure("writing failed", GetLastError());
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The file behind any links at file (a symbolic link is the user's own arrangement and is kept:
// the save replaces the file it leads to); the path itself when nothing is there yet.
std::optional<std::filesystem::path> finalPath(const std::filesystem::path &file,
                                               std::string &reason)
{
    const std::wstring name = systemPath(file);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::filesystem::path(name);
        reason = windowsFailure("it cannot be looked at", error);
        return std::nullopt;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::filesystem::path(name);
    const UniqueHandle target(
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.valid()) {
        reason =
            windowsFailure("its symbolic link leads to nothing that can be opened", GetLastError());
        return std::nullopt;
    }
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            target.get(), resolved.data(), DWORD(resolved.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            reason = windowsFailure("its symbolic link cannot be followed", GetLastError());
            return std::nullopt;
        }
        if (length < resolved.size()) {
            resolved.resize(length);
            return std::filesystem::path(resolved);
        }
        resolved.resize(length);
    }
}

// The two identities are one file: the same volume and the same file index.
bool sameFile(HANDLE one, HANDLE other)
{
    BY_HANDLE_FILE_INFORMATION first = {}, second = {};
    return GetFileInformationByHandle(one, &first) && GetFileInformationByHandle(other, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// The old file, opened and locked; the file found at its name once the lock is held, since a
// program that saved while this one waited has put a new file there. Nothing in the descriptor
// when there is no old file yet.
bool lockOldFile(const std::filesystem::path &target, UniqueFd &locked, std::string &reason,
                 const std::atomic<bool> *stop)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        UniqueHandle opened = openShared(target);
        if (!opened.valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return true;
            // A folder or a file the user may not read is reported when the save looks at it.
            if (error == ERROR_ACCESS_DENIED)
                return true;
            reason = windowsFailure("it cannot be opened", error);
            return false;
        }
        UniqueFd fd(descriptorOf(std::move(opened), _O_RDONLY));
        if (!fd.valid()) {
            reason = "it cannot be opened: too many files are open";
            return false;
        }
        // The second byte: an append holds the first (files/winsystem.h).
        if (!lockByte(handleOf(fd.get()), 1, "another save of the formulas into its folder", reason,
                      stop))
            return false;
        const UniqueHandle now = openShared(target, 0);
        if (now.valid() && sameFile(handleOf(fd.get()), now.get())) {
            locked = std::move(fd);
            return true;
        }
    }
    reason = "it is being replaced by another program again and again";
    return false;
}

// Why the old file, whose attributes are given, may not be replaced by this process; empty
// when it may. A read-only file is protected on purpose; for anything else the system decides
// as it would for a write.
std::string whyNotReplaceable(const std::filesystem::path &target, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "it is a folder, not a file";
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return "it is not a plain file";
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return "it is write-protected: it is marked read-only";
    // Opened to write and to be replaced, without writing anything, to let the system decide.
    const UniqueHandle writable = openShared(target, FILE_WRITE_DATA | DELETE);
    if (writable.valid())
        return {};
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED)
        return "you may not write it (its access list does not let you)";
    if (error == ERROR_WRITE_PROTECT)
        return "it is on a read-only file system";
    return windowsFailure("whether you may write it cannot be found out", error);
}

// Moves the open file over target in one step, with the rename Windows 10 gives NTFS (POSIX
// semantics): other programs may hold the old file open, as the locks of this one do; they go
// on reading the old file, and the name holds the new one at once.
bool renameOver(HANDLE file, const std::wstring &target)
{
    constexpr auto kRenameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22); // FileRenameInfoEx
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    target.copy(rename->FileName, target.size());
    return SetFileInformationByHandle(file, kRenameInfoEx, rename, DWORD(buffer.size()));
}

// Where that rename is not to be had (FAT, some network shares, Windows before 10 1809, wine),
// ReplaceFileW puts the new file in place with the old one held open. It takes the old name
// away for a moment before the new file has it: an append by another program just then makes
// a file of its own, which is lost.
bool renameUnsupported(DWORD error)
{
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}

// The new file takes the old one's access list and attributes; false, with why, when the list
// cannot be kept, for then the new file would give rights the old one did not. A file system
// without access lists (FAT) has none to keep.
bool takeOverTraits(HANDLE newFile, const std::wstring &target, DWORD attributes,
                    std::string &reason)
{
    PACL accessList = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, &accessList, nullptr, &descriptor);
    if (error == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        GetSecurityDescriptorControl(descriptor, &control, &revision);
        const SECURITY_INFORMATION which =
            DACL_SECURITY_INFORMATION |
            ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                           : UNPROTECTED_DACL_SECURITY_INFORMATION);
        error =
            SetSecurityInfo(newFile, SE_FILE_OBJECT, which, nullptr, nullptr, accessList, nullptr);
        LocalFree(descriptor);
        if (error != ERROR_SUCCESS) {
            reason =
                windowsFailure("the new file cannot be given the old one's access list", error);
            return false;
        }
    } else if (error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION) {
        reason = windowsFailure("its access list cannot be read to be kept", error);
        return false;
    }
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes =
        (attributes & kKeptAttributes) ? attributes & kKeptAttributes : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(newFile, FileBasicInfo, &basic, sizeof basic)) {
        reason =
            windowsFailure("the new file cannot be given the old one's attributes", GetLastError());
        return false;
    }
    return true;
}

} // namespace

FileReplacement::FileReplacement(std::filesystem::path target, UniqueFd lock)
    : m_target(std::move(target)), m_lock(std::move(lock))
{}

std::unique_ptr<FileReplacement> FileReplacement::begin(const std::filesystem::path &file,
                                                        std::string &reason,
                                                        const std::atomic<bool> *stop)
{
    std::optional<std::filesystem::path> target = finalPath(file, reason);
    if (!target)
        return nullptr;
    UniqueFd lock;
    if (!lockOldFile(*target, lock, reason, stop))
        return nullptr;
    return std::unique_ptr<FileReplacement>(
        new FileReplacement(std::move(*target), std::move(lock)));
}

FileContents FileReplacement::readCurrent() const
{
    return readDataFile(m_target);
}

bool FileReplacement::replace(std::string_view bytes, std::string &reason)
{
    const std::wstring target = m_target.native();
    const std::wstring folder = m_target.parent_path().native();
    const std::wstring name = m_target.filename().native();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (!replacing && GetLastError() != ERROR_FILE_NOT_FOUND &&
        GetLastError() != ERROR_PATH_NOT_FOUND) {
        reason = windowsFailure("it cannot be looked at", GetLastError());
        return false;
    }
    if (replacing) {
        if (reason = whyNotReplaceable(m_target, attributes); !reason.empty())
            return false;
    }
    removeStaleNewFiles(folder, name);
    std::wstring temporary;
    UniqueHandle file;
    for (int attempt = 0; attempt < kNameAttempts && !file.valid(); ++attempt) {
        temporary = folder + L"\\" + freshName(name);
        // CREATE_NEW never opens what is already there, a link included.
        file = UniqueHandle(CreateFileW(temporary.c_str(),
                                        GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file.valid()) {
        reason = windowsFailure("a new file cannot be created in its folder", GetLastError());
        return false;
    }
    const auto fail = [&] {
        file.reset();
        DeleteFileW(temporary.c_str());
        return false;
    };
    if (!writeAll(file.get(), bytes, reason))
        return fail();
    if (replacing && !takeOverTraits(file.get(), target, attributes, reason))
        return fail();
    if (!FlushFileBuffers(file.get())) {
        reason = windowsFailure("the new file cannot be flushed to disk", GetLastError());
        return fail();
    }
    if (replacing) {
        if (renameOver(file.get(), target))
            return true;
        const DWORD error = GetLastError();
        file.reset();
        if (!renameUnsupported(error) ||
            !ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
            reason = windowsFailure("the new file cannot be put in its place",
                                    renameUnsupported(error) ? GetLastError() : error);
            return fail();
        }
        return true;
    }
    file.reset();
    // Not over a file that another program created in the meantime: its formulas were not read.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        reason = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                     ? std::string("another program created it while this one saved; save again")
                     : windowsFailure("the new file cannot be put in its place", error);
        return fail();
    }
    return true;
}

} // namespace files

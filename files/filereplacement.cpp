#include "files/filereplacement.h"

#include "files/fileattributes.h"
#include "files/filelock.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr int kMostLinksFollowed = 40; // as the system's own limit
constexpr int kNameAttempts = 100;
constexpr int kNumberDigits = 16;
constexpr const char *kNewSuffix = ".new";
// A save takes well under a second; a new file older than this was left by one that was killed.
constexpr auto kStaleAfter = std::chrono::minutes(1);

// The path at the end of the chain of links starting at file; a missing last step ends the
// chain as well (the save creates it).
std::optional<std::filesystem::path> followLinks(std::filesystem::path file, std::string &reason)
{
    for (int step = 0; step < kMostLinksFollowed; ++step) {
        struct stat info = {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return file;
            reason = systemFailure("it cannot be looked at", errno);
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode))
            return file;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) {
            reason = "its symbolic link cannot be read: " + error.message();
            return std::nullopt;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    reason = "it is a chain of too many symbolic links";
    return std::nullopt;
}

std::string freshName(const std::string &name)
{
    std::random_device random;
    const unsigned long long number = (static_cast<unsigned long long>(random()) << 32) ^ random();
    char hex[kNumberDigits];
    char *end = std::to_chars(hex, hex + kNumberDigits, number, 16).ptr;
    std::string digits(static_cast<std::size_t>(kNumberDigits - (end - hex)), '0');
    digits.append(hex, end);
    return "." + name + "." + digits + kNewSuffix;
}

// entry is a name freshName could have given for name.
bool isFreshName(std::string_view entry, const std::string &name)
{
    const std::string prefix = "." + name + ".";
    const std::string_view suffix = kNewSuffix;
    if (entry.size() != prefix.size() + kNumberDigits + suffix.size() ||
        !entry.starts_with(prefix) || !entry.ends_with(suffix))
        return false;
    const std::string_view digits = entry.substr(prefix.size(), kNumberDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The names in folder that freshName could have given for name; none when the folder may not
// be listed.
std::vector<std::string> freshNamesIn(int folder, const std::string &name)
{
    std::vector<std::string> found;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return found;
    DIR *entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return found;
    }
    while (const dirent *entry = ::readdir(entries))
        if (isFreshName(entry->d_name, name))
            found.emplace_back(entry->d_name);
    ::closedir(entries);
    return found;
}

// A save killed before its rename leaves its new file behind. Only a plain file of this user's,
// under a name a save of this file gives and older than any save takes, is taken for one: a
// link is never followed or removed, nor anything of anyone else's. The folder is locked, so no
// save of this program is under way in it.
void removeStaleNewFiles(int folder, const std::string &name)
{
    const auto now = std::chrono::system_clock::now();
    for (const std::string &entry : freshNamesIn(folder, name)) {
        struct stat info = {};
        if (::fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        if (now - modified > kStaleAfter)
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

bool writeAll(int fd, std::string_view bytes, std::string &reason)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            reason = systemFailure("writing failed", errno);
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// What is at name now: nothing (a new file), a plain file the user may write, open so that the
// new one can take its permissions, owner, access list and attributes, or something no save
// may replace.
struct OldFile
{
    bool replaceable = true;
    std::optional<struct stat> info;
    UniqueFd fd;
};

OldFile refused()
{
    return {false, std::nullopt, {}};
}

OldFile oldFileAt(int folder, const std::string &name, std::string &reason)
{
    struct stat info = {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        reason = systemFailure("it cannot be looked at", errno);
        return refused();
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a plain file";
        return refused();
    }
    if (reason = whyNotWritable(folder, name, info); !reason.empty())
        return refused();
    // Opened only now that it is known to be a plain file: opening a device can act on it.
    UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
        reason = systemFailure("its permissions and attributes cannot be read to be kept", errno);
        return refused();
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a plain file";
        return refused();
    }
    return {true, info, std::move(fd)};
}

// The new file open as fd takes what the old one has beyond its bytes; false, with why, when
// part of it cannot be kept, for then the new file would give rights the old one did not.
bool takeOverAttributes(int fd, const OldFile &old, std::string &reason)
{
    if (::fchmod(fd, old.info->st_mode & 07777) != 0) {
        reason = systemFailure("the new file cannot be given the old one's permissions", errno);
        return false;
    }
    return copyAccessList(old.fd.get(), fd, old.info->st_mode, reason) &&
           copyExtendedAttributes(old.fd.get(), fd, reason);
}

// A folder the user may write and search but not list holds the file as well, as it holds the
// history: it is then held by path alone, which can be neither locked nor flushed, and the
// save goes on unlocked, as on a file system without locks.
UniqueFd openFolder(const std::filesystem::path &folder, bool &listable)
{
    UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    listable = opened.valid();
    if (!opened.valid() && errno == EACCES)
        opened = UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return opened;
}

} // namespace

FileReplacement::FileReplacement(UniqueFd folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name))
{}

std::unique_ptr<FileReplacement> FileReplacement::begin(const std::filesystem::path &file,
                                                        std::string &reason,
                                                        const std::atomic<bool> *stop)
{
    const std::optional<std::filesystem::path> target = followLinks(file, reason);
    if (!target)
        return nullptr;
    const std::filesystem::path folderPath =
        target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
    bool listable = false;
    UniqueFd folder = openFolder(folderPath, listable);
    if (!folder.valid()) {
        reason = systemFailure("its folder cannot be opened", errno);
        return nullptr;
    }
    if (listable && !lockExclusively(folder.get(), "another save of the formulas into its folder",
                                     reason, stop))
        return nullptr;
    return std::unique_ptr<FileReplacement>(
        new FileReplacement(std::move(folder), target->filename().string()));
}

FileContents FileReplacement::readCurrent() const
{
    const UniqueFd fd(
        ::openat(m_folder.get(), m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.valid())
        return readOpenFile(fd.get());
    if (errno == ENOENT)
        return {FileContents::Status::Missing, {}, "it does not exist"};
    if (errno == ELOOP)
        return {FileContents::Status::Unreadable, {}, "it became a symbolic link while saving"};
    return {FileContents::Status::Unreadable, {}, systemFailure("it cannot be opened", errno)};
}

bool FileReplacement::replace(std::string_view bytes, std::string &reason)
{
    const OldFile oldFile = oldFileAt(m_folder.get(), m_name, reason);
    if (!oldFile.replaceable)
        return false;
    removeStaleNewFiles(m_folder.get(), m_name);
    const bool replacing = oldFile.info.has_value();
    // A kept mode is set once the file is complete; until then it is the owner's alone. A new
    // data file is the owner's to write and everyone's to read, less what the umask takes.
    const mode_t createMode = replacing ? 0600 : 0644;
    std::string temporary;
    UniqueFd fd;
    for (int attempt = 0; attempt < kNameAttempts && !fd.valid(); ++attempt) {
        temporary = freshName(m_name);
        fd = UniqueFd(::openat(m_folder.get(), temporary.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
        if (!fd.valid() && errno != EEXIST)
            break;
    }
    if (!fd.valid()) {
        reason = systemFailure("a new file cannot be created in its folder", errno);
        return false;
    }
    const auto fail = [&] {
        ::unlinkat(m_folder.get(), temporary.c_str(), 0);
        return false;
    };
    // The owner first: a save that would change it is refused before anything is written.
    if (replacing && !keepOwner(fd.get(), *oldFile.info, reason))
        return fail();
    if (!writeAll(fd.get(), bytes, reason))
        return fail();
    if (replacing && !takeOverAttributes(fd.get(), oldFile, reason))
        return fail();
    if (::fsync(fd.get()) != 0) {
        reason = systemFailure("the new file cannot be flushed to disk", errno);
        return fail();
    }
    if (::close(fd.release()) != 0) {
        reason = systemFailure("writing failed", errno);
        return fail();
    }
    if (::renameat(m_folder.get(), temporary.c_str(), m_folder.get(), m_name.c_str()) != 0) {
        reason = systemFailure("the new file cannot be put in its place", errno);
        return fail();
    }
    // The new file is in place now and cannot be taken back: a folder that cannot be flushed
    // (some file systems refuse) leaves the save done.
    (void)::fsync(m_folder.get());
    return true;
}

} // namespace files

#include "formulas/filereplacement.h"

#include "formulas/filelock.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formulas {

namespace {

constexpr int kMostLinksFollowed = 40; // as the system's own limit
constexpr int kNameAttempts = 100;

std::string failure(const std::string &what, int error)
{
    return what + ": " + systemReason(error);
}

// The path at the end of the chain of links starting at file; a missing last step ends the
// chain as well (the save creates it).
std::optional<std::filesystem::path> followLinks(std::filesystem::path file, std::string &reason)
{
    for (int step = 0; step < kMostLinksFollowed; ++step) {
        struct stat info = {};
        if (::lstat(file.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return file;
            reason = failure("it cannot be looked at", errno);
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
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", number);
    return "." + name + "." + digits + ".new";
}

bool writeAll(int fd, std::string_view bytes, std::string &reason)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            reason = failure("writing failed", errno);
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// The owner may only be given away by a privileged process; keeping the group alone is
// the most an ordinary user may do, and not even that is an error when refused.
void keepOwner(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
}

// What is at name now: nothing (a new file), a plain file whose permissions and owner the new
// one takes, or something no save may replace.
struct OldFile
{
    bool replaceable = true;
    std::optional<struct stat> info;
};

OldFile oldFileAt(int folder, const std::string &name, std::string &reason)
{
    struct stat info = {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        reason = failure("it cannot be looked at", errno);
        return {false, std::nullopt};
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a plain file";
        return {false, std::nullopt};
    }
    return {true, info};
}

} // namespace

FileReplacement::FileReplacement(UniqueFd folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name))
{}

std::unique_ptr<FileReplacement> FileReplacement::begin(const std::filesystem::path &file,
                                                        std::string &reason)
{
    const std::optional<std::filesystem::path> target = followLinks(file, reason);
    if (!target)
        return nullptr;
    const std::filesystem::path folderPath =
        target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
    UniqueFd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        reason = failure("its folder cannot be opened", errno);
        return nullptr;
    }
    if (!lockExclusively(folder.get(), "another save of the formulas into its folder", reason))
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
    return {FileContents::Status::Unreadable, {}, failure("it cannot be opened", errno)};
}

bool FileReplacement::replace(std::string_view bytes, std::string &reason)
{
    const OldFile oldFile = oldFileAt(m_folder.get(), m_name, reason);
    if (!oldFile.replaceable)
        return false;
    const std::optional<struct stat> &old = oldFile.info;
    // A kept mode is set once the file is complete; until then it is the owner's alone. A new
    // data file is the owner's to write and everyone's to read, less what the umask takes.
    const mode_t createMode = old ? 0600 : 0644;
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
        reason = failure("a new file cannot be created in its folder", errno);
        return false;
    }
    const auto fail = [&] {
        ::unlinkat(m_folder.get(), temporary.c_str(), 0);
        return false;
    };
    if (!writeAll(fd.get(), bytes, reason))
        return fail();
    if (old) {
        keepOwner(fd.get(), *old);
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) {
            reason = failure("the new file cannot be given the old one's permissions", errno);
            return fail();
        }
    }
    if (::fsync(fd.get()) != 0) {
        reason = failure("the new file cannot be flushed to disk", errno);
        return fail();
    }
    if (::close(fd.release()) != 0) {
        reason = failure("writing failed", errno);
        return fail();
    }
    if (::renameat(m_folder.get(), temporary.c_str(), m_folder.get(), m_name.c_str()) != 0) {
        reason = failure("the new file cannot be put in its place", errno);
        return fail();
    }
    // The new file is in place now and cannot be taken back: a folder that cannot be flushed
    // (some file systems refuse) leaves the save done.
    (void)::fsync(m_folder.get());
    return true;
}

} // namespace formulas

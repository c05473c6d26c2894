#include "files/fileattributes.h"

#include "files/datafile.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace formulas {

namespace {

constexpr const char *kAccessListAttributes[] = {"system.posix_acl_access",
                                                 "system.posix_acl_default"};

bool unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

std::string userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry = {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return "user " + std::string(found->pw_name);
    return "user " + std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    struct group entry = {};
    struct group *found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return "group " + std::string(found->gr_name);
    return "group " + std::to_string(gid);
}

// The mode gives the owning group a right that everyone else lacks.
bool groupHasOwnRights(mode_t mode)
{
    return ((mode >> 3) & 07 & ~mode) != 0;
}

struct AclDeleter
{
    void operator()(void *acl) const { ::acl_free(acl); }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclDeleter>;

// Whether fd has an access list beyond its mode; nothing, with why, when that cannot be told.
// A file system without access lists has none.
std::optional<bool> hasAccessList(int fd, std::string &reason)
{
    const int extended = ::acl_extended_fd(fd);
    if (extended >= 0)
        return extended == 1;
    if (unsupported(errno))
        return false;
    reason = systemFailure("its access list cannot be read", errno);
    return std::nullopt;
}

// What read gives, read as the system hands out such lists: measured first (read(nullptr, 0)),
// then read into a buffer of that size, measured again when it grew in between. Nothing, with
// why in error, when it cannot be read.
template <typename Read> std::optional<std::string> measuredRead(Read read, int &error)
{
    std::string bytes;
    while (true) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            break;
        bytes.resize(std::size_t(size));
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(std::size_t(got));
            return bytes;
        }
        if (errno != ERANGE)
            break;
    }
    error = errno;
    return std::nullopt;
}

// The value of attribute name of fd.
std::optional<std::string> attributeValue(int fd, const char *name, int &error)
{
    return measuredRead(
        [fd, name](char *buffer, std::size_t size) { return ::fgetxattr(fd, name, buffer, size); },
        error);
}

// The names of fd's extended attributes, NUL-separated as the system lists them.
std::optional<std::string> attributeNames(int fd, int &error)
{
    return measuredRead(
        [fd](char *buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); }, error);
}

bool isAccessList(std::string_view name)
{
    for (const char *attribute : kAccessListAttributes)
        if (name == attribute)
            return true;
    return false;
}

// The user's own attributes (user.*) and the system's other access lists (system.*, as NFS
// keeps them) must survive a save. Those of the administrator and the security modules
// (trusted.*, security.* and any other), which an ordinary user can neither set nor, for
// trusted.*, even see, are not the user's to keep: copied where the save may set them, left
// behind where it may not, the same whether the save could see them or not.
bool mustBeKept(std::string_view name)
{
    return name.starts_with("user.") || name.starts_with("system.");
}

bool copyAttribute(int oldFile, int newFile, const std::string &name, std::string &reason)
{
    const bool required = mustBeKept(name);
    int error = 0;
    const std::optional<std::string> value = attributeValue(oldFile, name.c_str(), error);
    if (!value) {
        if (error == ENODATA || !required) // removed since it was listed, or not ours
            return true;
        reason = systemFailure("its extended attribute " + name + " cannot be read", error);
        return false;
    }
    // A label the system gave the new file itself (a security context, say) may be one the
    // process could not set, and needs no setting when it is the old one's already.
    if (attributeValue(newFile, name.c_str(), error) == value)
        return true;
    if (::fsetxattr(newFile, name.c_str(), value->data(), value->size(), 0) != 0 && required) {
        reason = systemFailure("its extended attribute " + name + " cannot be kept", errno);
        return false;
    }
    return true;
}

} // namespace

std::string permissionText(mode_t mode)
{
    std::string text = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        if ((mode & (0400 >> bit)) == 0)
            text[std::size_t(bit)] = '-';
    return text;
}

std::string whyNotWritable(int folder, const std::string &name, const struct stat &info)
{
    if ((info.st_mode & 0222) == 0)
        return "it is write-protected: its permissions (" + permissionText(info.st_mode) +
               ") let no one write it";
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0)
        return {};
    if (errno == EACCES)
        return "you may not write it (its permissions are " + permissionText(info.st_mode) + ")";
    if (errno == EROFS)
        return "it is on a read-only file system";
    return systemFailure("whether you may write it cannot be found out", errno);
}

bool keepOwner(int newFile, const struct stat &old, std::string &reason)
{
    if (::fchown(newFile, old.st_uid, old.st_gid) == 0)
        return true;
    const int error = errno;
    if (old.st_uid != ::geteuid()) {
        reason = "it belongs to " + userName(old.st_uid) +
                 ", and a file saved in its place would belong to you instead";
        return false;
    }
    if (::fchown(newFile, uid_t(-1), old.st_gid) == 0)
        return true;
    if (groupHasOwnRights(old.st_mode)) {
        reason = "it belongs to " + groupName(old.st_gid) +
                 ", which you cannot give a file to, and the group's rights would go to "
                 "another group (" +
                 systemReason(error) + ")";
        return false;
    }
    return true;
}

bool copyAccessList(int oldFile, int newFile, mode_t oldMode, std::string &reason)
{
    const std::optional<bool> oldHasList = hasAccessList(oldFile, reason);
    if (!oldHasList)
        return false;
    Acl acl;
    if (*oldHasList) {
        acl.reset(::acl_get_fd(oldFile));
    } else {
        const std::optional<bool> inherited = hasAccessList(newFile, reason);
        if (!inherited)
            return false;
        if (!*inherited)
            return true;
        acl.reset(::acl_from_mode(oldMode));
    }
    if (!acl) {
        reason = systemFailure("its access list cannot be read", errno);
        return false;
    }
    if (::acl_set_fd(newFile, acl.get()) != 0) {
        reason = systemFailure("its access list cannot be kept", errno);
        return false;
    }
    return true;
}

bool copyExtendedAttributes(int oldFile, int newFile, std::string &reason)
{
    int error = 0;
    const std::optional<std::string> names = attributeNames(oldFile, error);
    if (!names) {
        if (unsupported(error))
            return true;
        reason = systemFailure("its extended attributes cannot be read", error);
        return false;
    }
    for (std::size_t start = 0; start < names->size();) {
        std::size_t end = names->find('\0', start);
        if (end == std::string::npos)
            end = names->size();
        const std::string name = names->substr(start, end - start);
        start = end + 1;
        if (name.empty() || isAccessList(name))
            continue;
        if (!copyAttribute(oldFile, newFile, name, reason))
            return false;
    }
    return true;
}

} // namespace formulas

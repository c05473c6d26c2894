#include "files/datafile.h"
#include "files/filereplacement.h"
#include "formulas/formulastore.h"
#include "otheruser.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What a save may do to the file it replaces and the folder it lies in: no more than the user
// could do by hand, and nothing of the old file's protection lost.
namespace formulas {
namespace {

using testing::asNobody;
using testing::folderEntries;
using testing::kNobody;
using testing::readBytes;
using testing::RecordingReporter;
using testing::TemporaryFolder;
using testing::writeBytes;

const std::string kOldFile = "x+1\r\n2*y\r\n";

struct FileStatus
{
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

FileStatus statusOf(const std::filesystem::path &file)
{
    struct stat info = {};
    ::lstat(file.c_str(), &info);
    return {info.st_mode & 07777, info.st_uid, info.st_gid};
}

// The access list in its long text form, "user::rw-\nuser:65534:rw-\n...", or "none".
std::string accessListOf(const std::filesystem::path &file)
{
    acl_t acl = ::acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
    if (!acl)
        return "none";
    char *text = ::acl_to_text(acl, nullptr);
    std::string result = text ? text : "unreadable";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

bool setAccessList(const std::filesystem::path &file, acl_type_t type, const char *text)
{
    acl_t acl = ::acl_from_text(text);
    const bool set = acl && ::acl_set_file(file.c_str(), type, acl) == 0;
    ::acl_free(acl);
    return set;
}

// Saves "new" into slot 1 of the data file in folder; the messages shown, in one text.
std::string saveNew(const std::filesystem::path &folder, bool expectSaved)
{
    RecordingReporter reporter;
    FormulaStore store(dataFilePath(folder));
    store.FormulaSlots[1] = "new";
    const bool saved = store.SaveFormula(reporter);
    std::string messages;
    for (const RecordingReporter::Message &message : reporter.messages)
        messages += message.text + "\n";
    if (saved != expectSaved)
        messages += expectSaved ? "the save failed" : "the save went through";
    return messages;
}

class SaveRights : public ::testing::Test
{
protected:
    std::filesystem::path file() const { return dataFilePath(folder.path()); }

    // The folder and everything in it for nobody, as a user's own folder is theirs.
    void giveFolderToNobody() const
    {
        ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "making files of other users needs root";
    }

    TemporaryFolder folder;
};

// Editors refuse a file nobody may write, to root as well; the old file is left exactly as it
// was and the message says why.
TEST_F(SaveRights, AWriteProtectedFileIsRefusedToRootToo)
{
    writeBytes(file(), kOldFile);
    ASSERT_EQ(::chmod(file().c_str(), 0444), 0);
    const std::string messages = saveNew(folder.path(), false);
    EXPECT_NE(messages.find("write-protected"), std::string::npos) << messages;
    EXPECT_NE(messages.find("r--r--r--"), std::string::npos) << messages;
    EXPECT_EQ(readBytes(file()), kOldFile);
    EXPECT_EQ(statusOf(file()).mode, 0444u);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

struct ForeignFileCase
{
    const char *label;
    mode_t mode;
    const char *reason; // what the message must say
};

// In a folder of nobody's, root's file: nobody may remove and replace it, but the new file
// would be nobody's. Where nobody may not write it, that is the reason; where everyone may, the
// owner that could not be kept is.
TEST_F(SaveRights, AFileOfAnotherOwnerIsRefusedToAnOrdinaryUser)
{
    const ForeignFileCase cases[] = {
        {"root's 0644 file", 0644, "you may not write it (its permissions are rw-r--r--)"},
        {"root's 0666 file", 0666, "it belongs to user root"},
    };
    giveFolderToNobody();
    for (const ForeignFileCase &c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(file(), kOldFile);
        ASSERT_EQ(::chmod(file().c_str(), c.mode), 0);
        const std::string complaint = asNobody([&] {
            const std::string messages = saveNew(folder.path(), false);
            return messages.find(c.reason) == std::string::npos ? "told: " + messages : "";
        });
        EXPECT_EQ(complaint, "");
        EXPECT_EQ(readBytes(file()), kOldFile);
        EXPECT_EQ(statusOf(file()).uid, 0u);
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
    }
}

struct ForeignGroupCase
{
    mode_t mode;
    const char *reason; // what the message must say; nothing when the save goes through
};

// Nobody's own file of group root, which nobody is not in: the new file cannot keep the group.
// That is refused only where the group's rights would go to nobody's group instead.
TEST_F(SaveRights, AGroupTheUserIsNotInIsRefusedWhereItHadRightsOfItsOwn)
{
    const ForeignGroupCase cases[] = {
        {0660, "it belongs to group root, which you cannot give a file to"},
        {0644, nullptr},
    };
    giveFolderToNobody();
    for (const ForeignGroupCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        writeBytes(file(), kOldFile);
        ASSERT_EQ(::chown(file().c_str(), kNobody, 0), 0);
        ASSERT_EQ(::chmod(file().c_str(), c.mode), 0);
        const std::string complaint = asNobody([&] {
            const std::string messages = saveNew(folder.path(), c.reason == nullptr);
            if (!c.reason)
                return messages;
            return messages.find(c.reason) == std::string::npos ? "told: " + messages : "";
        });
        EXPECT_EQ(complaint, "");
        EXPECT_EQ(readBytes(file()) == kOldFile, c.reason != nullptr);
        EXPECT_EQ(statusOf(file()).mode, c.mode);
    }
}

// The user's own file with an access list: the list comes along whole, and the mode, whose
// group bits show the list's mask, gives the owning group nothing new.
TEST_F(SaveRights, AnAccessListIsKeptAndGivesNoGroupWrite)
{
    writeBytes(file(), kOldFile);
    if (!setAccessList(file(), ACL_TYPE_ACCESS,
                       "user::rw-,user:65534:rw-,group::r--,mask::rw-,other::---"))
        GTEST_SKIP() << "the file system takes no access lists: " << systemReason(errno);
    const std::string before = accessListOf(file());
    const FileStatus statusBefore = statusOf(file());

    EXPECT_EQ(saveNew(folder.path(), true), "");

    EXPECT_EQ(accessListOf(file()), before);
    EXPECT_EQ(statusOf(file()).mode, statusBefore.mode);
    EXPECT_EQ(readBytes(file()).substr(0, 5), "new\r\n");
}

// The folder hands an access list to every new file; the old file had none beyond its mode, so
// the new one must not give nobody a right through it.
TEST_F(SaveRights, AnAccessListInheritedFromTheFolderIsNotKept)
{
    if (!setAccessList(folder.path(), ACL_TYPE_DEFAULT,
                       "user::rwx,user:65534:rwx,group::r-x,mask::rwx,other::---"))
        GTEST_SKIP() << "the file system takes no access lists: " << systemReason(errno);
    writeBytes(file(), kOldFile);
    ASSERT_TRUE(setAccessList(file(), ACL_TYPE_ACCESS, "user::rw-,group::r--,other::---"));
    const std::string before = accessListOf(file());

    EXPECT_EQ(saveNew(folder.path(), true), "");

    EXPECT_EQ(accessListOf(file()), before);
    EXPECT_EQ(statusOf(file()).mode, 0640u);
}

TEST_F(SaveRights, ExtendedAttributesAreKept)
{
    writeBytes(file(), kOldFile);
    const std::string value = "made by hand";
    if (::setxattr(file().c_str(), "user.origin", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no user attributes: " << systemReason(errno);

    EXPECT_EQ(saveNew(folder.path(), true), "");

    std::string kept(64, '\0');
    const ssize_t size = ::getxattr(file().c_str(), "user.origin", kept.data(), kept.size());
    ASSERT_GE(size, 0) << systemReason(errno);
    kept.resize(std::size_t(size));
    EXPECT_EQ(kept, value);
}

// The attribute's value, or "none".
std::string attributeOf(const std::filesystem::path &file, const char *name)
{
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return "none";
    value.resize(std::size_t(size));
    return value;
}

// Root set a trusted.* attribute, which a user cannot even see, and a security.* one, which a
// user sees but may not set, on a user's data file. One rule for both: the user's save leaves
// them behind and goes through, keeping the user's own attribute; root's save keeps them all.
TEST_F(SaveRights, AttributesOnlyTheAdministratorMaySetAreLeftBehindByAUsersSave)
{
    const char *const names[] = {"user.origin", "trusted.mark", "security.mark"};
    for (const bool byRoot : {false, true}) {
        SCOPED_TRACE(byRoot ? "root saves" : "the user saves");
        writeBytes(file(), kOldFile);
        for (const char *name : names) {
            if (::setxattr(file().c_str(), name, name, std::strlen(name), 0) != 0)
                GTEST_SKIP() << "the file system takes no " << name << ": " << systemReason(errno);
        }
        giveFolderToNobody();
        ASSERT_EQ(::chown(file().c_str(), kNobody, kNobody), 0);
        if (byRoot)
            EXPECT_EQ(saveNew(folder.path(), true), "");
        else
            EXPECT_EQ(asNobody([&] { return saveNew(folder.path(), true); }), "");
        EXPECT_EQ(readBytes(file()).substr(0, 5), "new\r\n");
        EXPECT_EQ(attributeOf(file(), "user.origin"), "user.origin");
        EXPECT_EQ(attributeOf(file(), "trusted.mark"), byRoot ? "trusted.mark" : "none");
        EXPECT_EQ(attributeOf(file(), "security.mark"), byRoot ? "security.mark" : "none");
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
    }
}

// A save killed before its rename leaves a new file behind; the next save removes it, and
// nothing else that merely looks like one.
TEST_F(SaveRights, NewFilesOfAKilledSaveGoAtTheNextSave)
{
    std::filesystem::create_directory(folder.path() / "other");
    const std::filesystem::path victim = folder.path() / "other" / "victim";
    writeBytes(victim, "not the formulas");
    writeBytes(file(), kOldFile);
    const std::string stale = ".Quorvane-Formula.dat.0123456789abcdef.new";
    const std::string kept[] = {
        ".Quorvane-Formula.dat.fedcba9876543210.new", // too recent: a save may be under way
        ".Quorvane-Formula.dat.1111111111111111.new", // a link
        ".Quorvane-Formula.dat.2222222222222222.new", // a folder
        ".Quorvane-Formula.dat.3333333333333333.new", // someone else's
        ".Quorvane-Formula.dat.0123.new",             // not a name a save gives
        ".Quorvane-Formula.dat.0123456789ABCDEF.new",
        ".Quorvane-History.txt.4444444444444444.new", // another file's
        "Quorvane-Formula.dat.5555555555555555.new",
    };
    const auto inFolder = [&](const std::string &name) { return folder.path() / name; };
    writeBytes(inFolder(stale), "half a save");
    writeBytes(inFolder(kept[0]), "a save under way");
    std::filesystem::create_symlink(victim, inFolder(kept[1]));
    std::filesystem::create_directory(inFolder(kept[2]));
    for (const std::string &name : {kept[3], kept[4], kept[5], kept[6], kept[7]})
        writeBytes(inFolder(name), "x");
    ASSERT_EQ(::lchown(inFolder(kept[3]).c_str(), 4321, 4321), 0);
    const timespec longAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const std::string &name :
         {stale, kept[1], kept[2], kept[3], kept[4], kept[5], kept[6], kept[7]})
        ASSERT_EQ(::utimensat(AT_FDCWD, inFolder(name).c_str(), longAgo, AT_SYMLINK_NOFOLLOW), 0);

    EXPECT_EQ(saveNew(folder.path(), true), "");

    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back(kDataFileName);
    expected.push_back("other");
    std::vector<std::string> entries = folderEntries(folder.path());
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(readBytes(victim), "not the formulas");
}

// Through a link the save replaces the file the link leads to, in that file's folder, and its
// new files are named after that file: there, and only under that name, a killed save's new
// file is removed. Beside the link no save of this file makes new files, and nothing goes.
TEST_F(SaveRights, ThroughALinkOnlyTheTargetsKilledNewFilesGo)
{
    std::filesystem::create_directory(folder.path() / "other");
    const std::filesystem::path target = folder.path() / "other" / "notes.txt";
    writeBytes(target, kOldFile);
    std::filesystem::create_symlink("other/notes.txt", file());
    const std::filesystem::path stale = folder.path() / "other" / ".notes.txt.0123456789abcdef.new";
    const std::filesystem::path kept[] = {
        folder.path() / ".Quorvane-Formula.dat.0123456789abcdef.new", // the link's own name
        folder.path() / ".notes.txt.0123456789abcdef.new",            // not the target's folder
        folder.path() / "other" / ".other.txt.0123456789abcdef.new",  // another file's
    };
    const timespec longAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const std::filesystem::path &path : {stale, kept[0], kept[1], kept[2]}) {
        writeBytes(path, "half a save");
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
    }

    EXPECT_EQ(saveNew(folder.path(), true), "");

    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::filesystem::path &path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(readBytes(target).substr(0, 5), "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

// History may lie in a folder its user may write and search but not list; the data file can
// as well, created and replaced.
TEST_F(SaveRights, AFolderThatMayNotBeListedHoldsTheFile)
{
    giveFolderToNobody();
    ASSERT_EQ(::chmod(folder.path().c_str(), 0300), 0);
    const std::string complaint = asNobody([&] {
        std::string messages = saveNew(folder.path(), true);
        messages += saveNew(folder.path(), true);
        return messages;
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(readBytes(file()).substr(0, 5), "new\r\n");
    EXPECT_EQ(statusOf(file()).uid, kNobody);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

} // namespace
} // namespace formulas

/*
 * Checks which folder the formula file goes to and what happens on disk on the way there. The
 * choice itself is tested with made-up environments and a given answer to whether the program
 * folder is writable, so no real folder is needed. The writability check and the creation of
 * folders run on temporary folders, with a FormulaStore saving to the chosen path. The order is
 * the same throughout: choose the path, prepare its folder, then save; choosing alone must leave
 * the disk untouched.
 */
#include "environmentof.h"
#include "files/datalocation.h"
#include "formulas/formulastore.h"
#include "otheruser.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include <sys/mount.h>
#include <unistd.h>

using namespace files;
using support::expectAsNobody;
using support::folderEntries;
using support::kNobody;
using support::readBytes;
using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

namespace {
using formulas::FormulaStore;
using formulas::kSlotCount;

using fixtures::environmentOf;
using fixtures::Variables;

// One environment and the folder it should lead to. An expected std::nullopt means that no user
// folder can be named; the label tells the rows apart when one fails.
struct UserFolderCase
{
    const char *label;
    Variables variables;
    std::optional<std::filesystem::path> expected;
};

} // namespace

TEST(DataLocation, UserFolderFollowsXdgDataHomeThenHome)
{
    // Only an absolute path counts: an empty or relative XDG_DATA_HOME is passed over for HOME,
    // and a HOME of that kind gives no folder at all. XDG_DATA_HOME takes the program's name
    // directly below it, while HOME gets .local/share in between.
    const UserFolderCase cases[] = {
        {"XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/Quorvane"},
        {"XDG_DATA_HOME unset", {{"HOME", "/home/u"}}, "/home/u/.local/share/Quorvane"},
        {"XDG_DATA_HOME empty",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share/Quorvane"},
        {"XDG_DATA_HOME relative",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/Quorvane"},
        {"HOME unset, XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/data"}}, "/data/Quorvane"},
        {"HOME unset", {}, std::nullopt},
        {"HOME empty", {{"HOME", ""}}, std::nullopt},
        {"HOME relative", {{"HOME", "home/u"}}, std::nullopt},
    };
    for (const UserFolderCase &c : cases)
        EXPECT_EQ(userDataFolder(environmentOf(c.variables)), c.expected) << c.label;
}

TEST(DataLocation, WritableProgramFolderKeepsTheFileBesideTheProgram)
{
    // Both variables are set, so a user folder could be named; the file must stay beside the
    // program because that folder is writable, not for want of another place.
    const auto environment = environmentOf({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}});
    EXPECT_EQ(chooseDataFile("/opt/quorvane", true, environment),
              std::filesystem::path("/opt/quorvane/Quorvane-Formula.dat"));
}

TEST(DataLocation, UnwritableProgramFolderSendsTheFileToTheUserFolder)
{
    EXPECT_EQ(chooseDataFile("/usr/bin", false, environmentOf({{"HOME", "/home/u"}})),
              std::filesystem::path("/home/u/.local/share/Quorvane/Quorvane-Formula.dat"));
    EXPECT_EQ(chooseDataFile("/usr/bin", false, environmentOf({{"XDG_DATA_HOME", "/data"}})),
              std::filesystem::path("/data/Quorvane/Quorvane-Formula.dat"));
}

TEST(DataLocation, WithoutAUserFolderTheFileStaysBesideTheProgram)
{
    // The program folder is given as unwritable, yet the caller still gets a full path back
    // instead of an empty one.
    EXPECT_EQ(chooseDataFile("/usr/bin", false, environmentOf({})),
              std::filesystem::path("/usr/bin/Quorvane-Formula.dat"));
}

TEST(DataLocation, WritabilityIsTriedWithoutLeavingAnythingBehind)
{
    TemporaryFolder folder;
    // An empty folder of its own, so that a leftover of any name shows up in the listing.
    std::filesystem::create_directory(folder.path() / "empty");
    EXPECT_TRUE(folderIsWritable(folder.path() / "empty"));
    EXPECT_TRUE(folderEntries(folder.path() / "empty").empty());

    writeBytes(folder.path() / "plain", "x");
    EXPECT_FALSE(folderIsWritable(folder.path() / "plain")) << "a file in place of a folder";
    EXPECT_FALSE(folderIsWritable(folder.path() / "missing"));
    // Asking about a missing folder must not bring it into being.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

// Creating and removing a probe would leave the folder's modification time changed, and
// could race with, or fall foul of, whatever else lives in the program's folder.
TEST(DataLocation, WritabilityIsFoundWithoutCreatingAnything)
{
    TemporaryFolder folder;
    // Adding or removing an entry would set the folder's time to the present. Starting a whole day
    // back makes such a change plain, even where timestamps are coarse.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(folder.path(), longAgo);
    EXPECT_TRUE(folderIsWritable(folder.path()));
    EXPECT_EQ(std::filesystem::last_write_time(folder.path()), longAgo);
}

// Read-only for root as well, which permission bits are not.
TEST(DataLocation, AFolderOnAReadOnlyMountIsNotWritable)
{
    TemporaryFolder folder;
    const std::filesystem::path mountPoint = folder.path() / "ro";
    std::filesystem::create_directory(mountPoint);
    // Mounting needs a privilege that an ordinary user or a container may lack, which says nothing
    // about the code under test, so the test is skipped then.
    if (mount("quorvane-test", mountPoint.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
        GTEST_SKIP() << "no permission to mount a small file system here";
    // EXPECT rather than ASSERT: a failure here must not return before the unmount below.
    EXPECT_FALSE(folderIsWritable(mountPoint));
    // MNT_DETACH takes the mount out of the tree at once, even if something still has it in use.
    umount2(mountPoint.c_str(), MNT_DETACH);
}

// Root may write into read-only folders: as root, the check is made as nobody.
TEST(DataLocation, ReadOnlyFolderIsNotWritable)
{
    TemporaryFolder folder;
    // Read and execute stay, so the owner can still list and enter the folder; the write bit is
    // the one thing missing.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    const auto check = [&] { EXPECT_FALSE(folderIsWritable(folder.path())); };
    if (geteuid() != 0)
        return check();
    // The bits were set for the owner alone. Without the change of owner, nobody would have no
    // rights here whatever, and the check would no longer be about a folder that can be read but
    // not written.
    ASSERT_EQ(chown(folder.path().c_str(), kNobody, kNobody), 0);
    expectAsNobody(check);
}

TEST(DataLocation, WritableProgramFolderCreatesNothingElsewhere)
{
    TemporaryFolder folder;
    // The user folder would lie inside the watched folder, so creating it by mistake would show in
    // the listing below.
    const auto environment = environmentOf({{"XDG_DATA_HOME", (folder.path() / "data").string()}});
    EXPECT_EQ(dataFileLocation(folder.path(), environment), dataFilePath(folder.path()));
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{});
}

// A program folder that is not there stands for one the user cannot write: tests run as root,
// who may write anywhere.
TEST(DataLocation, UserFolderIsCreatedForTheOwnerAloneWhenFirstSaved)
{
    TemporaryFolder folder;
    const std::filesystem::path home = folder.path() / "home";
    std::filesystem::create_directory(home);
    const std::filesystem::path file =
        dataFileLocation(folder.path() / "not-there", environmentOf({{"HOME", home.string()}}));

    const std::filesystem::path userFolder = home / ".local" / "share" / "Quorvane";
    EXPECT_EQ(file, userFolder / kDataFileName);
    EXPECT_EQ(folderEntries(home), std::vector<std::string>{}) << "nothing made before saving";
    // Takes the path of the file, not of its folder, and makes each missing level above it. Here
    // that is three: .local, share and Quorvane, each with mode 0700.
    prepareDataFolder(file);
    for (const auto &created : {home / ".local", home / ".local" / "share", userFolder}) {
        ASSERT_TRUE(std::filesystem::is_directory(created)) << created;
        EXPECT_EQ(std::filesystem::status(created).permissions(), std::filesystem::perms::owner_all)
            << created;
    }
    // The store gets only the path, so this save works because the folder was prepared first.
    FormulaStore store(file);
    store.FormulaSlots[1] = "x ^ 2";
    RecordingReporter reporter;
    EXPECT_TRUE(store.SaveFormula(reporter));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(dataFileExists(file));
}

TEST(DataLocation, AnExistingUserFolderKeepsItsPermissions)
{
    TemporaryFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::create_directories(data / "Quorvane");
    // Mode 0750 differs from the 0700 that a newly made folder gets, so a reset of the permissions
    // would be noticed.
    std::filesystem::permissions(data / "Quorvane", std::filesystem::perms::owner_all |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::group_exec);
    prepareDataFolder(dataFileLocation(folder.path() / "not-there",
                                       environmentOf({{"XDG_DATA_HOME", data.string()}})));
    EXPECT_EQ(std::filesystem::status(data / "Quorvane").permissions(),
              std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec);
}

// When the user folder cannot be made, the path still comes back and only the save fails,
// with the store's own message; nothing ends the program.
TEST(DataLocation, AUserFolderThatCannotBeMadeLeavesTheFailureToTheSave)
{
    TemporaryFolder folder;
    // A plain file where a folder is needed stops the creation for root too, which permission bits
    // would not.
    writeBytes(folder.path() / "data", "a file, not a folder");
    const std::filesystem::path file =
        dataFileLocation(folder.path() / "not-there",
                         environmentOf({{"XDG_DATA_HOME", (folder.path() / "data").string()}}));
    EXPECT_EQ(file, folder.path() / "data" / "Quorvane" / kDataFileName);
    // Returns nothing to test: the failure comes to light in the save below, which reports it
    // once.
    prepareDataFolder(file);
    FormulaStore store(file);
    RecordingReporter reporter;
    EXPECT_FALSE(store.SaveFormula(reporter));
    EXPECT_EQ(reporter.messages.size(), 1u);
}

TEST(DataLocation, OnlyAnUnwritableProgramFolderIsReadForEarlierCopies)
{
    // The program folder is remembered as a source of earlier copies only if the file went
    // elsewhere. In the first two cases it is the file's own folder, so there is no second place
    // to read.
    const auto home = environmentOf({{"HOME", "/home/u"}});
    EXPECT_EQ(chooseDataLocation("/opt/quorvane", true, home).readOnlyProgramFolder, std::nullopt);
    EXPECT_EQ(chooseDataLocation("/usr/bin", false, environmentOf({})).readOnlyProgramFolder,
              std::nullopt)
        << "without a user folder the file stays beside the program";
    const DataLocation installed = chooseDataLocation("/usr/bin", false, home);
    EXPECT_EQ(installed.file, "/home/u/.local/share/Quorvane/Quorvane-Formula.dat");
    EXPECT_EQ(installed.readOnlyProgramFolder, std::filesystem::path("/usr/bin"));
}

// An installed program with formulas beside it: they are read, the first save writes the
// user's own copy, and from then on that one is read. The copy beside the program stays.
class EarlierCopy : public ::testing::Test
{
protected:
    // The folder really exists and could be written; the false passed here is what makes it count
    // as read-only.
    void SetUp() override
    {
        std::filesystem::create_directories(program);
        location = chooseDataLocation(
            program, false, environmentOf({{"XDG_DATA_HOME", (folder.path() / "data").string()}}));
    }
    // Each call stands for a new start of the program: the earlier copy is looked up afresh, so
    // the answer depends on which files exist at that moment.
    FormulaStore storeOf() const
    {
        return FormulaStore(location.file, location.earlierCopyOf(location.file));
    }

    // Members are initialised in the order they are declared, and program is built from folder, so
    // folder has to stay first.
    TemporaryFolder folder;
    const std::filesystem::path program = folder.path() / "bin";
    DataLocation location;
    RecordingReporter reporter;
};

TEST_F(EarlierCopy, IsLoadedAndTheFirstSaveGoesToTheUserFolder)
{
    // Typed without spaces on purpose: loading keeps the text as it is, while saving writes it as
    // x * 10 + y, which tells the two copies apart.
    writeBytes(dataFilePath(program), "x*10+y\r\n");
    FormulaStore store = storeOf();
    EXPECT_EQ(store.fileToLoad(), dataFilePath(program));
    ASSERT_TRUE(store.LoadFormula(reporter));
    EXPECT_EQ(store.FormulaSlots[1], "x*10+y");
    const std::string notice = earlierCopyNotice(store);
    EXPECT_NE(notice.find("read from \"" + dataFilePath(program).string() + "\""),
              std::string::npos)
        << notice;
    EXPECT_NE(notice.find("saved to \"" + location.file.string() + "\""), std::string::npos)
        << notice;

    std::array<std::string, kSlotCount> working = store.FormulaSlots;
    working[2] = "y";
    ASSERT_TRUE(store.saveEdited(working, "0", reporter));
    EXPECT_TRUE(reporter.messages.empty());
    // Slot 1 was not edited but is normalised all the same; slot 2 holds the new text and the
    // empty third line is slot 3.
    EXPECT_TRUE(readBytes(location.file).starts_with("x * 10 + y\r\ny\r\n\r\n"));
    EXPECT_EQ(readBytes(dataFilePath(program)), "x*10+y\r\n");

    // With the user's own file now in place, it wins over the copy beside the program and there is
    // nothing left to announce.
    const FormulaStore next = storeOf();
    EXPECT_EQ(next.fileToLoad(), location.file);
    EXPECT_EQ(earlierCopyNotice(next), "");
}

TEST_F(EarlierCopy, WithoutOneAllIsAsBefore)
{
    const FormulaStore store = storeOf();
    // The program folder exists but holds no data file, so there is no earlier copy to offer.
    EXPECT_EQ(location.earlierCopyOf(location.file), std::nullopt);
    EXPECT_EQ(store.fileToLoad(), location.file);
    EXPECT_EQ(earlierCopyNotice(store), "");
}

// The first save would hide it for good: while it cannot be read, nothing is saved.
TEST_F(EarlierCopy, AnUnreadableOneIsNeverHidden)
{
    // A folder under the file's name cannot be read as a file by anyone, root included.
    std::filesystem::create_directory(dataFilePath(program));
    FormulaStore store = storeOf();
    EXPECT_FALSE(store.LoadFormula(reporter));
    std::array<std::string, kSlotCount> working = store.FormulaSlots;
    working[1] = "typed";
    EXPECT_FALSE(store.saveEdited(working, "0", reporter));
    // One message comes from the load and one from the refused save; the second has to name the
    // copy beside the program, since that is what stands in the way.
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_NE(reporter.messages[1].text.find(dataFilePath(program).string()), std::string::npos)
        << reporter.messages[1].text;
    EXPECT_FALSE(dataFileExists(location.file));
}

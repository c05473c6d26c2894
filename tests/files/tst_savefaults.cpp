/*
 * Sets up one obstacle to saving per test, such as a directory at the data file's name, missing
 * permissions or a full disk, and checks that the save reports it and spoils nothing. Most tests
 * build the obstacle on disk and then call a shared check, which lists the folder, saves long
 * formulas and compares the folder afterwards. Obstacles that outlive a call, a process limit and
 * a mount, belong to objects whose destructors undo them. Permission tests change user when run as
 * root. The last test shows that the same store can save once the obstacle is gone.
 */
#include "files/datafile.h"
#include "formulas/formulastore.h"
#include "otheruser.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace files {
namespace {
using formulas::FormulaStore;
using formulas::kStoredSlots;

using support::folderEntries;
using support::readBytes;
using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

const std::string kOldFile = "x+1\r\n2*y\r\n";

// Saving into folder over an old data file must fail, tell the user once which file it was,
// and leave the folder exactly as it was.
class SaveFault : public ::testing::Test
{
protected:
    void expectSaveFailsAndChangesNothing(const std::filesystem::path &dataFolder)
    {
        const std::filesystem::path file = dataFilePath(dataFolder);
        // A directory may stand at this name, or no file at all; then there are no bytes to
        // compare and the listing alone is checked.
        if (std::filesystem::is_regular_file(file)) {
            ASSERT_EQ(readBytes(file), kOldFile);
        }
        const std::vector<std::string> entriesBefore = folderEntries(dataFolder);
        FormulaStore store(file);
        // The long text makes the file big enough to hit the limits set below: a hundred lines of
        // 202 to 204 characters come to 20,492 bytes with their CR LF ends.
        for (int slot = 1; slot <= kStoredSlots; ++slot)
            store.FormulaSlots[slot] = std::string(200, 'x') + "+" + std::to_string(slot);

        EXPECT_FALSE(store.SaveFormula(reporter));

        // Stops here when there is no message, since the next line indexes the first one. The
        // count also means a test must call this with an empty reporter.
        ASSERT_EQ(reporter.messages.size(), 1u);
        const std::string &text = reporter.messages[0].text;
        EXPECT_NE(text.find(displayPath(file)), std::string::npos) << text;
        EXPECT_NE(text.find("left as it was"), std::string::npos) << text;
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_EQ(readBytes(file), kOldFile);
        }
        // A half-written new file left behind would show up as one more name.
        EXPECT_EQ(folderEntries(dataFolder), entriesBefore);
    }

    // Saving "new" into slot 1 of file fails with one message, which names reason.
    void expectRefusal(const std::filesystem::path &file, const std::string &reason)
    {
        FormulaStore store(file);
        store.FormulaSlots[1] = "new";
        EXPECT_FALSE(store.SaveFormula(reporter));
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_NE(reporter.messages[0].text.find(reason), std::string::npos)
            << reporter.messages[0].text;
    }

    // Root is not bound by permission bits: as root, body runs as nobody, whose folder the
    // test's folder then is.
    void asOrdinaryUser(const std::function<void()> &body)
    {
        if (::geteuid() != 0)
            return body();
        // Without the change of owner the owner bits set by a test would not apply to the user the
        // body runs as.
        ASSERT_EQ(::chown(folder.path().c_str(), support::kNobody, support::kNobody), 0);
        support::expectAsNobody(body);
    }

    TemporaryFolder folder;
    RecordingReporter reporter;
};

TEST_F(SaveFault, AFolderInPlaceOfTheDataFile)
{
    const std::filesystem::path file = dataFilePath(folder.path());
    std::filesystem::create_directory(file);
    writeBytes(file / "inside", "kept");
    expectSaveFailsAndChangesNothing(folder.path());
    // The shared check compares bytes for a regular file only, so the content of the directory is
    // compared here.
    EXPECT_EQ(readBytes(file / "inside"), "kept");
}

// Sparse, so it costs no disk; no one may read it whole, root included.
TEST_F(SaveFault, AFileTooLargeToBeADataFile)
{
    const std::filesystem::path file = dataFilePath(folder.path());
    writeBytes(file, kOldFile);
    // One byte past the limit is the smallest size that must be refused. Growing a file this way
    // keeps its first bytes and fills the rest with zeros.
    std::filesystem::resize_file(file, kLargestDataFile + 1);
    expectRefusal(file, "larger than 64 MB");
    EXPECT_EQ(std::filesystem::file_size(file), kLargestDataFile + 1);
    // Reads back just the ten bytes first written, not the whole enlarged file.
    std::string start(kOldFile.size(), '\0');
    std::ifstream(file, std::ios::binary).read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(start, kOldFile);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

TEST_F(SaveFault, AFileThatCannotBeOpened)
{
    const std::filesystem::path file = dataFilePath(folder.path());
    writeBytes(file, kOldFile);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    asOrdinaryUser([&] { expectRefusal(file, "Permission denied"); });
    // The mode is still empty here, and an owner other than root needs the read bit back before
    // the bytes can be compared.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(readBytes(file), kOldFile);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

TEST_F(SaveFault, AReadOnlyFolder)
{
    writeBytes(dataFilePath(folder.path()), kOldFile);
    // Read and search rights let the old file be found and listed, while making, renaming or
    // removing an entry needs the missing write right.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    asOrdinaryUser([&] { expectSaveFailsAndChangesNothing(folder.path()); });
}

TEST_F(SaveFault, AFolderThatDoesNotExist)
{
    const std::filesystem::path file = folder.path() / "gone" / kDataFileName;
    FormulaStore store(file);
    // There is no folder to list before and after, so this does not use the shared check; the save
    // must not create the folder either.
    EXPECT_FALSE(store.SaveFormula(reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].text.find(displayPath(file)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone"));
}

// The file size limit makes the write of the new file stop part-way, as a full disk would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond
        // the limit returns an error that the save can report.
        m_signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, so a process without privileges
        // may raise the soft one again in the destructor.
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the signal is still ignored for as long as the low limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signalBefore);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_signalBefore)(int) = nullptr;
};

TEST_F(SaveFault, AWriteThatStopsPartWay)
{
    writeBytes(dataFilePath(folder.path()), kOldFile);
    // Of the 20,492 bytes to save, the first 1000 fit. The limit holds for the whole process until
    // the end of the test, but does not affect reading.
    const FileSizeLimit limit(1000);
    expectSaveFailsAndChangesNothing(folder.path());
}

// A small file system of its own, filled to the last byte before saving.
class FullDisk
{
public:
    explicit FullDisk(const std::filesystem::path &mountPoint) : m_mountPoint(mountPoint)
    {
        std::filesystem::create_directory(mountPoint);
        // Mounting needs privileges, so a failure is remembered rather than asserted and the test
        // can skip itself.
        m_mounted = mount("quorvane-test", mountPoint.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            umount2(m_mountPoint.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    void fill() const
    {
        std::ofstream filler(m_mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Flushing after each block brings the error out at once; otherwise data could wait in the
        // stream's buffer and the loop would notice a full disk late.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }

private:
    std::filesystem::path m_mountPoint;
    bool m_mounted = false;
};

TEST_F(SaveFault, AFullDisk)
{
    // Being local to the test, the disk is unmounted before the fixture removes the folder that
    // holds the mount point.
    const FullDisk disk(folder.path() / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "no permission to mount a small file system here";
    // The old file has to be written before the disk is filled, as there is no room for it
    // afterwards. The filler is then already there when the shared check takes its first listing.
    writeBytes(dataFilePath(folder.path() / "disk"), kOldFile);
    disk.fill();
    expectSaveFailsAndChangesNothing(folder.path() / "disk");
}

TEST_F(SaveFault, SavingWorksAgainOnceTheFaultIsGone)
{
    const std::filesystem::path file = dataFilePath(folder.path());
    std::filesystem::create_directory(file);
    FormulaStore store(file);
    store.FormulaSlots[1] = "new";
    EXPECT_FALSE(store.SaveFormula(reporter));
    // The directory is empty, so a plain remove is enough to clear the way. The store is used
    // again as it is, with slot 1 still set.
    std::filesystem::remove(file);
    EXPECT_TRUE(store.SaveFormula(reporter));
    EXPECT_EQ(readBytes(file).substr(0, 5), "new\r\n");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

} // namespace
} // namespace files

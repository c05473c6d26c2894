// The Windows save's own guarantees: what a save keeps of the old file beyond its bytes, what
// it refuses, and the new files a killed save left.
#include "files/datafile.h"
#include "files/filereplacement.h"
#include "formulas/formulastore.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <windows.h>

namespace files {
namespace {
using formulas::FormulaStore;

using support::folderEntries;
using support::readBytes;
using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

const std::string kOldFile = "x+1\r\n2*y\r\n";

class SafeSaveWindows : public ::testing::Test
{
protected:
    std::filesystem::path file() const { return dataFilePath(folder.path()); }

    bool saveNew()
    {
        FormulaStore store(file());
        store.FormulaSlots[1] = "new";
        return store.SaveFormula(reporter);
    }

    DWORD attributesOf(const std::filesystem::path &path) const
    {
        return GetFileAttributesW(path.c_str());
    }

    TemporaryFolder folder;
    RecordingReporter reporter;
};

TEST_F(SafeSaveWindows, AReadOnlyFileIsRefusedWithTheReasonAndLeftAsItIs)
{
    writeBytes(file(), kOldFile);
    ASSERT_TRUE(SetFileAttributesW(file().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(saveNew());
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].text.find("read-only"), std::string::npos)
        << reporter.messages[0].text;
    SetFileAttributesW(file().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readBytes(file()), kOldFile);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

TEST_F(SafeSaveWindows, TheOldFilesAttributesAreKept)
{
    writeBytes(file(), kOldFile);
    ASSERT_TRUE(SetFileAttributesW(file().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    if (!(attributesOf(file()) & FILE_ATTRIBUTE_HIDDEN))
        GTEST_SKIP() << "the file system keeps no hidden attribute";
    ASSERT_TRUE(saveNew());
    EXPECT_TRUE(attributesOf(file()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(readBytes(file()).starts_with("new\r\n"));
}

TEST_F(SafeSaveWindows, ANewFileIsMadeAndNoOtherIsLeft)
{
    ASSERT_TRUE(saveNew());
    EXPECT_TRUE(readBytes(file()).starts_with("new\r\n"));
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

// Only a plain file older than any save, under a name a save of this file gives, is removed.
TEST_F(SafeSaveWindows, NewFilesLeftByAKilledSaveAreRemoved)
{
    writeBytes(file(), kOldFile);
    const std::string stale = ".Quorvane-Formula.dat.0123456789abcdef.new";
    const std::string young = ".Quorvane-Formula.dat.fedcba9876543210.new";
    const std::string other = ".Quorvane-Formula.dat.notdigitsatall!.new";
    const std::string folderNamed = ".Quorvane-Formula.dat.00000000000000aa.new";
    for (const std::string &name : {stale, young, other})
        writeBytes(folder.path() / name, "left");
    std::filesystem::create_directory(folder.path() / folderNamed);
    for (const std::string &name : {stale, other, folderNamed}) {
        const std::filesystem::path path = folder.path() / name;
        HANDLE handle =
            CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER ticks;
        ticks.LowPart = now.dwLowDateTime;
        ticks.HighPart = now.dwHighDateTime;
        ticks.QuadPart -= 36000000000ULL; // an hour of 100 ns steps
        FILETIME hourAgo{ticks.LowPart, ticks.HighPart};
        SetFileTime(handle, nullptr, nullptr, &hourAgo);
        CloseHandle(handle);
    }
    ASSERT_TRUE(saveNew());
    std::vector<std::string> left = folderEntries(folder.path());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{folderNamed, young, other, kDataFileName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// Two saves take turns: the lock of the one under way holds the other, which then reads what
// the first wrote (a reader is never held up).
TEST_F(SafeSaveWindows, TheLockHoldsSavesButNotReaders)
{
    writeBytes(file(), kOldFile);
    std::string reason;
    std::unique_ptr<FileReplacement> first = FileReplacement::begin(file(), reason);
    ASSERT_TRUE(first) << reason;
    EXPECT_EQ(readDataFile(file()).bytes, kOldFile);
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<FileReplacement> second = FileReplacement::begin(file(), reason);
    EXPECT_FALSE(second) << "the first save holds the lock";
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_NE(reason.find("did not finish in time"), std::string::npos) << reason;
    ASSERT_TRUE(first->replace("a\r\n", reason)) << reason;
    first.reset();
    second = FileReplacement::begin(file(), reason);
    ASSERT_TRUE(second) << reason;
    EXPECT_EQ(second->readCurrent().bytes, "a\r\n");
}

// A symbolic link at the data file's name is the user's arrangement: it stays, and the file it
// leads to is replaced. Windows lets an ordinary user make one only in developer mode.
TEST_F(SafeSaveWindows, ALinkedDataFileStaysALinkAndItsTargetIsReplaced)
{
    std::filesystem::create_directory(folder.path() / "real");
    const std::filesystem::path target = folder.path() / "real" / "formulas.dat";
    writeBytes(target, kOldFile);
    if (!CreateSymbolicLinkW(file().c_str(), target.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no symbolic links may be made here";
    if (support::underWine())
        GTEST_SKIP()
            << "wine names a file opened through a link by the link (GetFinalPathNameByHandle)";
    ASSERT_TRUE(saveNew());
    EXPECT_TRUE(attributesOf(file()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_TRUE(readBytes(target).starts_with("new\r\n"));
    EXPECT_EQ(folderEntries(folder.path() / "real"), std::vector<std::string>{"formulas.dat"});
}

} // namespace
} // namespace files

/*
 * Checks, against real files in a temporary folder, how a HistoryKeeper carries the history from
 * one run to the next. A run is played by making a keeper, calling load and then changing the
 * history; the tests then compare the keeper's entries in memory with the bytes on disk. The
 * fixture gives each test its own folder and gathers the keeper's complaints, so a test can also
 * require silence or exactly one message. File lines have the form formula, tab, answer, newline.
 */
#include "calculator/historykeeper.h"
#include "testsupport.h"

#include "historyprinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace calculator {
namespace {

using formulas::testing::folderEntries;
using formulas::testing::readBytes;
using formulas::testing::TemporaryFolder;
using formulas::testing::writeBytes;

class HistoryKeeperTest : public ::testing::Test
{
protected:
    HistoryKeeper keeper(bool keep = true)
    {
        // The callback holds this, so a keeper must not outlive the fixture; the tests keep theirs
        // as locals of the test body.
        return HistoryKeeper(path(), keep,
                             [this](const std::string &message) { complaints.push_back(message); });
    }
    std::filesystem::path path() const { return folder.path() / kHistoryFileName; }

    TemporaryFolder folder;
    std::vector<std::string> complaints;
};

// Four calls to record leave two entries: the repeat of the entry just before it and the empty
// formula add nothing.
TEST_F(HistoryKeeperTest, WhatIsEnteredComesBackNextRun)
{
    {
        // The inner block ends the first keeper before the second is made, so the second can know
        // the entries only from the file.
        HistoryKeeper first = keeper();
        first.load();
        first.record("1+1", "2");
        first.record("1+1", "2");
        first.record("", "");
        first.record("2*3", "6");
    }
    HistoryKeeper second = keeper();
    second.load();
    EXPECT_EQ(second.history().entries(), (std::vector<HistoryEntry>{{"1+1", "2"}, {"2*3", "6"}}));
    second.remove(0);
    // Read while the second keeper is still alive: a removal reaches the file at once, not when
    // the keeper is destroyed.
    EXPECT_EQ(readBytes(path()), "2*3\t6\n");
    EXPECT_TRUE(complaints.empty());
}

// Beside a program whose folder the user may not write: read until the user's own file exists,
// which the first change starts from it. The copy itself stays as it was.
TEST_F(HistoryKeeperTest, AnEarlierCopyIsReadAndCarriedIntoTheFirstChange)
{
    const std::filesystem::path copy = folder.path() / "bin" / kHistoryFileName;
    const std::filesystem::path own = folder.path() / "data" / "Quorvane" / kHistoryFileName;
    std::filesystem::create_directory(copy.parent_path());
    const std::string copied = "1+1\t2\n3+3\t6\n";
    const std::pair<std::function<void(HistoryKeeper &)>, std::string> changes[] = {
        {[](HistoryKeeper &kept) { kept.record("2*3", "6"); }, copied + "2*3\t6\n"},
        {[](HistoryKeeper &kept) { kept.remove(0); }, "3+3\t6\n"},
    };
    for (const auto &[change, expected] : changes) {
        // Each change must start without a file of the user's own; otherwise the second round
        // would load what the first one wrote, not the copy.
        std::filesystem::remove_all(folder.path() / "data");
        writeBytes(copy, copied);
        HistoryKeeper kept(
            own, true, [this](const std::string &message) { complaints.push_back(message); }, copy);
        kept.load();
        EXPECT_EQ(kept.history().entries(),
                  (std::vector<HistoryEntry>{{"1+1", "2"}, {"3+3", "6"}}));
        change(kept);
        EXPECT_EQ(readBytes(own), expected);
        EXPECT_EQ(readBytes(copy), copied);
    }
    EXPECT_TRUE(complaints.empty());
}

// Removing the user's file would bring the earlier copy back at the next start.
TEST_F(HistoryKeeperTest, ClearWithTheFileOffHidesAnEarlierCopy)
{
    const std::filesystem::path copy = folder.path() / "bin" / kHistoryFileName;
    const std::filesystem::path own = folder.path() / "data" / kHistoryFileName;
    std::filesystem::create_directory(copy.parent_path());
    writeBytes(copy, "1+1\t2\n");
    // This keeper never loads, and its own folder does not exist yet; clear alone must leave
    // behind what makes the next keeper pass over the copy.
    HistoryKeeper(own, false, {}, copy).clear();
    HistoryKeeper next(own, true, {}, copy);
    next.load();
    EXPECT_TRUE(next.history().entries().empty());
    EXPECT_EQ(readBytes(copy), "1+1\t2\n");
}

// The oldest entries give way. With formulas numbered from 0 and three more than the limit,
// loading drops 0, 1 and 2, so 3 is first; recording one more pushes out 3, and the file then
// starts at 4.
TEST_F(HistoryKeeperTest, TheFileHoldsAtMostAThousand)
{
    std::string bytes;
    for (std::size_t i = 0; i < History::kMaxEntries + 3; ++i)
        bytes += std::to_string(i) + "\t\n";
    writeBytes(path(), bytes);
    HistoryKeeper kept = keeper();
    kept.load();
    EXPECT_EQ(kept.history().entries().front().formula, "3");
    kept.record("new", "");
    const std::vector<HistoryEntry> onFile = decodeHistory(readBytes(path()));
    ASSERT_EQ(onFile.size(), History::kMaxEntries);
    EXPECT_EQ(onFile.front().formula, "4");
    EXPECT_EQ(onFile.back().formula, "new");
}

// While off, record still adds to the history in memory but leaves the old bytes alone; clear is
// the one call here that touches the file.
TEST_F(HistoryKeeperTest, OffWritesNothingAndClearRemovesTheFile)
{
    writeBytes(path(), "old\t1\n");
    HistoryKeeper off = keeper(false);
    off.load();
    EXPECT_EQ(off.history().size(), 0u) << "the file is not read while off";
    off.record("2+2", "4");
    EXPECT_EQ(off.history().size(), 1u);
    EXPECT_EQ(readBytes(path()), "old\t1\n");
    off.clear();
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(HistoryKeeperTest, ClearWhileOnLeavesAnEmptyFile)
{
    HistoryKeeper kept = keeper();
    kept.record("2+2", "4");
    kept.clear();
    EXPECT_EQ(kept.history().size(), 0u);
    EXPECT_EQ(readBytes(path()), "");
}

// A history file that is a folder cannot be read: it is reported once and then never written,
// replaced or removed, while the history goes on in memory.
TEST_F(HistoryKeeperTest, AnUnreadableFileIsReportedOnceAndLeftAlone)
{
    // A folder in the file's place makes reading fail, and the file inside it would show any
    // attempt to replace or remove it.
    std::filesystem::create_directory(path());
    writeBytes(path() / "inside", "keep me");
    HistoryKeeper kept = keeper();
    kept.load();
    kept.record("1+1", "2");
    kept.record("2+2", "4");
    kept.remove(0);
    kept.clear();
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find(kHistoryFileName), std::string::npos) << complaints[0];
    EXPECT_FALSE(kept.fileUsable());
    EXPECT_EQ(readBytes(path() / "inside"), "keep me");
    EXPECT_EQ(folderEntries(path()), std::vector<std::string>{"inside"});
}

TEST_F(HistoryKeeperTest, AFileThatCannotBeWrittenIsReportedOnce)
{
    // A plain file stands where the history's parent folder would have to be, so no history file
    // can be made below it. Both entries must still be held in memory, with one complaint for the
    // two records.
    writeBytes(folder.path() / "not-a-folder", "x");
    HistoryKeeper kept(folder.path() / "not-a-folder" / kHistoryFileName, true,
                       [this](const std::string &message) { complaints.push_back(message); });
    kept.load();
    kept.record("1+1", "2");
    kept.record("2+2", "4");
    EXPECT_EQ(complaints.size(), 1u);
    EXPECT_EQ(kept.history().size(), 2u);
    EXPECT_EQ(readBytes(folder.path() / "not-a-folder"), "x");
}

} // namespace
} // namespace calculator

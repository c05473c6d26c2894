#include "files/openfile.h"
#include "history/historykeeper.h"
#include "testsupport.h"

#include "historyprinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace history {
namespace {

using support::folderEntries;
using support::readBytes;
using support::TemporaryFolder;
using support::writeBytes;

class HistoryKeeperTest : public ::testing::Test
{
protected:
    HistoryKeeper keeper(bool keep = true)
    {
        return HistoryKeeper(path(), keep,
                             [this](const std::string &message) { complaints.push_back(message); });
    }
    std::filesystem::path path() const { return folder.path() / kHistoryFileName; }

    TemporaryFolder folder;
    std::vector<std::string> complaints;
};

TEST_F(HistoryKeeperTest, WhatIsEnteredComesBackNextRun)
{
    {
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
    HistoryKeeper(own, false, {}, copy).clear();
    HistoryKeeper next(own, true, {}, copy);
    next.load();
    EXPECT_TRUE(next.history().entries().empty());
    EXPECT_EQ(readBytes(copy), "1+1\t2\n");
}

// An Enter only appends until the file reaches the batch limit, which trims it to the cap at
// once; the end of the program trims what is left over the cap. The history shows the newest
// thousand throughout.
TEST_F(HistoryKeeperTest, TheFileIsTrimmedToTheCapInBatchesAndAtTheEnd)
{
    constexpr std::size_t cap = History::kMaxEntries;
    const struct
    {
        std::size_t before;     // entries on file at the start
        std::size_t afterEnter; // entries on file after one Enter
    } cases[] = {
        {10, 11},
        {cap + 3, cap + 4},                    // over the cap, below the batch limit
        {HistoryKeeper::kTrimmedAt - 1, cap},  // the Enter reaches the batch limit
        {HistoryKeeper::kTrimmedAt + 50, cap}, // past it, written by an older program
    };
    for (const auto &[before, afterEnter] : cases) {
        SCOPED_TRACE(before);
        std::string bytes;
        for (std::size_t i = 0; i < before; ++i)
            bytes += std::to_string(i) + "\t\n";
        writeBytes(path(), bytes);
        HistoryKeeper kept = keeper();
        kept.load();
        kept.record("new", "");
        std::vector<HistoryEntry> onFile = decodeHistory(readBytes(path()));
        ASSERT_EQ(onFile.size(), afterEnter);
        EXPECT_EQ(onFile.back().formula, "new");
        const auto shown = std::min(onFile.size(), cap);
        EXPECT_EQ(kept.history().entries(),
                  std::vector<HistoryEntry>(onFile.end() - std::ptrdiff_t(shown), onFile.end()));

        files::SystemError error;
        const std::optional<files::FileStatus> open = files::statusAt(path(), true, error);
        ASSERT_TRUE(open);
        kept.finish();
        onFile = decodeHistory(readBytes(path()));
        ASSERT_EQ(onFile.size(), shown);
        EXPECT_EQ(onFile.front().formula,
                  shown == cap ? std::to_string(before + 1 - cap) : std::string("0"));
        const std::optional<files::FileStatus> closed = files::statusAt(path(), true, error);
        ASSERT_TRUE(closed);
        EXPECT_EQ(closed->inode == open->inode, afterEnter <= cap)
            << "rewritten at the end only when over the cap";
    }
    EXPECT_TRUE(complaints.empty());
}

TEST_F(HistoryKeeperTest, OffWritesNothingAndClearRemovesTheFile)
{
    writeBytes(path(), "old\t1\n");
    HistoryKeeper off = keeper(false);
    off.load();
    EXPECT_EQ(off.history().size(), 0u) << "the file is not read while off";
    off.record("2+2", "4");
    EXPECT_EQ(off.history().size(), 1u);
    off.finish();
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
    std::filesystem::create_directory(path());
    writeBytes(path() / "inside", "keep me");
    HistoryKeeper kept = keeper();
    kept.load();
    kept.record("1+1", "2");
    kept.record("2+2", "4");
    kept.remove(0);
    kept.clear();
    kept.finish();
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find(kHistoryFileName), std::string::npos) << complaints[0];
    EXPECT_FALSE(kept.fileUsable());
    EXPECT_EQ(readBytes(path() / "inside"), "keep me");
    EXPECT_EQ(folderEntries(path()), std::vector<std::string>{"inside"});
}

TEST_F(HistoryKeeperTest, AFileThatCannotBeWrittenIsReportedOnce)
{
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

// Entries of a megabyte each, more than the limit holds: the file stays within it as they are
// written, and the next run reads it.
TEST_F(HistoryKeeperTest, TheFileStaysWithinItsByteLimit)
{
    const std::string megabyte(1 << 20, '1');
    {
        HistoryKeeper writer = keeper();
        writer.load();
        for (int i = 0; i < 24; ++i) {
            writer.record(std::to_string(i) + megabyte.substr(0, 90'000),
                          megabyte.substr(0, 958'576));
            ASSERT_LE(std::filesystem::file_size(path()), kLargestHistoryFile) << "entry " << i;
        }
    }
    HistoryKeeper next = keeper();
    next.load();
    ASSERT_FALSE(next.history().entries().empty());
    EXPECT_EQ(next.history().entries().back().formula.substr(0, 2), "23");
    EXPECT_TRUE(next.fileUsable());
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// A 70 MB file of an older program: its newest entries are read, the user is told once, and
// the next entry trims the file to the limit.
TEST_F(HistoryKeeperTest, AFileOverTheLimitIsReadFromItsEndAndTrimmed)
{
    std::string bytes;
    for (int i = 0; i < 70; ++i)
        bytes += std::to_string(i) + "+" + std::string(1 << 20, '1') + "\t\n";
    writeBytes(path(), bytes);
    HistoryKeeper kept = keeper();
    kept.load();
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("history"), std::string::npos) << complaints[0];
    EXPECT_EQ(complaints[0].find("formulas"), std::string::npos) << complaints[0];
    ASSERT_FALSE(kept.history().entries().empty());
    EXPECT_EQ(kept.history().entries().back().formula.substr(0, 3), "69+");
    kept.record("2+2", "4");
    EXPECT_TRUE(kept.fileUsable());
    EXPECT_LE(std::filesystem::file_size(path()), kLargestHistoryFile);
    const std::vector<HistoryEntry> onFile = decodeHistory(readBytes(path()));
    EXPECT_EQ(onFile.back(), (HistoryEntry{"2+2", "4"}));
    EXPECT_EQ(onFile.end()[-2].formula.substr(0, 3), "69+");
    EXPECT_EQ(complaints.size(), 1u);
}

TEST_F(HistoryKeeperTest, AFormulaTooLongToKeepIsToldOnce)
{
    writeBytes(path(), std::string(History::kMaxFormulaLength + 1, '1') + "\t1\nshort\t2\n");
    HistoryKeeper kept = keeper();
    kept.load();
    ASSERT_EQ(kept.history().size(), 2u) << "what another program wrote is listed";
    EXPECT_EQ(kept.history().older(""), "short");
    EXPECT_EQ(kept.history().older(""), std::nullopt) << "but not recalled";
    kept.record(std::string(History::kMaxFormulaLength, '1'), "1");
    kept.record(std::string(History::kMaxFormulaLength + 1, '2'), "2");
    kept.record(std::string(History::kMaxFormulaLength + 2, '3'), "3");
    EXPECT_EQ(kept.history().size(), 3u);
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("100,000"), std::string::npos) << complaints[0];
    EXPECT_EQ(decodeHistory(readBytes(path())).size(), 3u);
}

// Two programs share the file: the batch limit counts the entries of both, read from the file
// under its lock, and each sees the other's. The first to end trims the rest.
TEST_F(HistoryKeeperTest, TheCapHoldsWithTwoWriters)
{
    HistoryKeeper first = keeper();
    HistoryKeeper second = keeper();
    first.load();
    second.load();
    for (int i = 0; i < 725; ++i) {
        first.record("a" + std::to_string(i), "1");
        second.record("b" + std::to_string(i), "2");
        ASSERT_LE(decodeHistory(readBytes(path())).size(), HistoryKeeper::kTrimmedAt) << i;
    }
    std::vector<HistoryEntry> onFile = decodeHistory(readBytes(path()));
    ASSERT_EQ(onFile.size(), 1050u) << "trimmed to 1,000 at 1,100, 1,200, 1,300 and 1,400";
    EXPECT_EQ(onFile.back(), (HistoryEntry{"b724", "2"}));
    EXPECT_EQ(second.history().entries(),
              std::vector<HistoryEntry>(onFile.end() - History::kMaxEntries, onFile.end()));
    first.finish();
    onFile = decodeHistory(readBytes(path()));
    ASSERT_EQ(onFile.size(), History::kMaxEntries);
    EXPECT_EQ(onFile.back(), (HistoryEntry{"b724", "2"}));
    EXPECT_TRUE(second.refresh());
    EXPECT_EQ(second.history().entries(), onFile);
    EXPECT_TRUE(complaints.empty());
}

// Another program's line without its end yet is not taken; once a line closes it, it is
// taken once.
TEST_F(HistoryKeeperTest, ALineWithoutItsEndIsTakenOnceClosed)
{
    HistoryKeeper kept = keeper();
    kept.load();
    kept.record("1+1", "2");
    writeBytes(path(), readBytes(path()) + "5+5\t1");
    EXPECT_FALSE(kept.refresh());
    kept.record("2+2", "4");
    EXPECT_FALSE(kept.refresh());
    const std::vector<HistoryEntry> expected = {{"1+1", "2"}, {"5+5", "1"}, {"2+2", "4"}};
    EXPECT_EQ(kept.history().entries(), expected);
    EXPECT_EQ(decodeHistory(readBytes(path())), expected);
}

// Clear while the file is off: a link stays and what it leads to is emptied; anything but a
// plain file stays where it is, reported once.
TEST_F(HistoryKeeperTest, ClearWhileOffEmptiesWhatTheHistoryIs)
{
#ifndef _WIN32 // std::filesystem makes no links on Windows
    const std::filesystem::path target = folder.path() / "elsewhere.txt";
    writeBytes(target, "old\t1\n");
    std::filesystem::create_symlink(target, path());
    HistoryKeeper linked = keeper(false);
    linked.clear();
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(readBytes(target), "");
    EXPECT_TRUE(complaints.empty());
    std::filesystem::remove(path());
#endif

    for (const bool fifo : {false, true}) {
        if (fifo && !support::kHaveFifos)
            continue;
        if (fifo)
            ASSERT_TRUE(support::makeFifo(path()));
        else
            std::filesystem::create_directory(path());
        complaints.clear();
        HistoryKeeper other = keeper(false);
        other.clear();
        other.clear();
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path())));
        EXPECT_EQ(complaints.size(), 1u) << (fifo ? "FIFO" : "folder");
        std::filesystem::remove(path());
    }
}

std::vector<std::string> formulasOf(const History &history)
{
    std::vector<std::string> formulas;
    for (const HistoryEntry &entry : history.entries())
        formulas.push_back(entry.formula);
    return formulas;
}

void appendToFile(const std::filesystem::path &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// The read in three steps, as a window makes it beside its thread: a million appended lines
// come over as the newest thousand, counted whole in the mark; a read that started before an
// Enter is dropped and made again.
TEST_F(HistoryKeeperTest, AReadBesideTheWindowTakesOnlyWhatIsStillNew)
{
    HistoryKeeper window = keeper();
    window.load();
    window.record("1+1", "2");
    std::string million;
    for (int line = 0; line < 1'000'000; ++line)
        million += std::to_string(line) + "\t\n";
    appendToFile(path(), million);

    std::optional<HistoryKeeper::FileRead> job = window.startRead();
    ASSERT_TRUE(job);
    HistoryKeeper::readFile(*job);
    ASSERT_TRUE(job->read);
    EXPECT_EQ(job->read->entries.size(), History::kMaxEntries);
    EXPECT_EQ(job->to.entries, 1'000'001u);
    EXPECT_EQ(window.takeRead(std::move(*job)), HistoryKeeper::Taken::Changed);
    EXPECT_EQ(window.history().entries().front().formula, "999000");
    EXPECT_EQ(window.history().entries().back().formula, "999999");

    appendToFile(path(), "other\t\n");
    job = window.startRead();
    ASSERT_TRUE(job);
    HistoryKeeper::readFile(*job);
    window.record("2+2", "4"); // meanwhile; its append takes in "other" as well
    EXPECT_EQ(window.takeRead(std::move(*job)), HistoryKeeper::Taken::Stale);
    const std::vector<std::string> newest = formulasOf(window.history());
    EXPECT_EQ(std::vector<std::string>(newest.end() - 3, newest.end()),
              (std::vector<std::string>{"999999", "other", "2+2"}));
    EXPECT_FALSE(window.refresh()) << "nothing new since";
    EXPECT_TRUE(complaints.empty());
}

// A window leaves large reads to its reader: an Enter after another program appended much, or
// rewrote the file, reads nothing of it in place, and says a read is due; that read then puts
// everything in file order.
TEST_F(HistoryKeeperTest, AnEnterLeavesLargeNewsToTheRead)
{
    HistoryKeeper window = keeper();
    window.leaveLargeReadsToFrontEnd();
    window.load();
    window.record("1+1", "2");
    const std::string many = repeated("3+3\t6\n", 20'000); // more than an Enter reads
    appendToFile(path(), many);
    window.record("4+4", "8");
    EXPECT_TRUE(window.readDue());
    EXPECT_EQ(formulasOf(window.history()), (std::vector<std::string>{"1+1", "4+4"}));
    EXPECT_TRUE(window.refresh());
    EXPECT_FALSE(window.readDue());
    EXPECT_EQ(window.history().size(), History::kMaxEntries);
    EXPECT_EQ(window.history().entries().back().formula, "4+4");
    EXPECT_EQ(window.history().entries()[998].formula, "3+3");

    appendToFile(path(), "5+5\t10\n"); // a few lines are read at the Enter itself
    window.record("6+6", "12");
    EXPECT_FALSE(window.readDue());
    const std::vector<std::string> newest = formulasOf(window.history());
    EXPECT_EQ(std::vector<std::string>(newest.end() - 2, newest.end()),
              (std::vector<std::string>{"5+5", "6+6"}));
    EXPECT_TRUE(complaints.empty());
}

} // namespace
} // namespace history

#include "files/datafile.h"
#include "files/filereplacement.h"
#include "formulas/formulastore.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {
namespace {
using formulas::FormulaStore;

using formulas::kSlotCount;
using formulas::kStoredSlots;

using support::folderEntries;
using support::readBytes;
using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

using Slots = std::array<std::string, kSlotCount>;

const std::string kOldFile = "x+1\r\n2*y\r\n";

std::string hundredLines(const std::vector<std::string> &first)
{
    std::string bytes;
    for (int slot = 1; slot <= kStoredSlots; ++slot)
        bytes += (std::size_t(slot) <= first.size() ? first[slot - 1] : "") + "\r\n";
    return bytes;
}

#ifndef _WIN32
mode_t modeOf(const std::filesystem::path &file)
{
    struct stat info = {};
    ::lstat(file.c_str(), &info);
    return info.st_mode & 07777;
}
#endif

class SafeSave : public ::testing::Test
{
protected:
    std::filesystem::path file() const { return dataFilePath(folder.path()); }

    // Saves "new" into slot 1 and expects it to work without a word.
    void saveNew(const std::filesystem::path &at)
    {
        FormulaStore store(at);
        store.FormulaSlots[1] = "new";
        ASSERT_TRUE(store.SaveFormula(reporter));
        EXPECT_TRUE(reporter.messages.empty());
    }

    TemporaryFolder folder;
    RecordingReporter reporter;
};

// Links are made by std::filesystem on Linux; the Windows save's links are tried in
// tst_safesave_windows.cpp.
#ifndef _WIN32
// A link left where earlier versions wrote their new file leads to a file of someone else's.
TEST_F(SafeSave, ALinkAtTheOldTemporaryNameIsNeitherFollowedNorRemoved)
{
    std::filesystem::create_directory(folder.path() / "other");
    const std::filesystem::path victim = folder.path() / "other" / "victim";
    writeBytes(victim, "not the formulas");
    writeBytes(file(), kOldFile);
    std::filesystem::path planted = file();
    planted += ".new";
    std::filesystem::create_symlink(victim, planted);

    saveNew(file());

    EXPECT_EQ(readBytes(victim), "not the formulas");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_EQ(readBytes(file()), hundredLines({"new"}));
    EXPECT_EQ(folderEntries(folder.path() / "other"), std::vector<std::string>{"victim"});
}

TEST_F(SafeSave, ALinkedDataFileStaysALinkAndItsTargetIsReplaced)
{
    std::filesystem::create_directory(folder.path() / "real");
    const std::filesystem::path target = folder.path() / "real" / "formulas.dat";
    writeBytes(target, kOldFile);
    for (const std::filesystem::path &link : {std::filesystem::path("real/formulas.dat"), target}) {
        SCOPED_TRACE(link);
        std::filesystem::remove(file());
        std::filesystem::create_symlink(link, file());
        saveNew(file());
        EXPECT_TRUE(std::filesystem::is_symlink(file()));
        EXPECT_EQ(std::filesystem::read_symlink(file()), link);
        EXPECT_EQ(readBytes(target), hundredLines({"new"}));
        EXPECT_EQ(folderEntries(folder.path() / "real"), std::vector<std::string>{"formulas.dat"});
    }
}
#endif

// Linux's permissions and owners; the Windows save keeps a file's attributes and access list
// (tst_safesave_windows.cpp).
#ifndef _WIN32
TEST_F(SafeSave, PermissionBitsAreKeptAndANewFileFollowsTheUmask)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604)}) {
        writeBytes(file(), kOldFile);
        ::chmod(file().c_str(), mode);
        saveNew(file());
        EXPECT_EQ(modeOf(file()), mode) << std::oct << mode;
    }
    for (const mode_t umask : {mode_t(002), mode_t(022), mode_t(077)}) {
        std::filesystem::remove(file());
        const mode_t before = ::umask(umask);
        saveNew(file());
        ::umask(before);
        EXPECT_EQ(modeOf(file()), 0644 & ~umask) << std::oct << umask;
    }
}

TEST_F(SafeSave, OwnerAndGroupAreKeptWherePermitted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    writeBytes(file(), kOldFile);
    ASSERT_EQ(::chown(file().c_str(), 4321, 8765), 0);
    saveNew(file());
    struct stat info = {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
}
#endif

TEST_F(SafeSave, AnUnreadableFileIsReportedAtLoadWithItsReason)
{
    const std::filesystem::path big = folder.path() / "big.dat";
    writeBytes(big, kOldFile);
    std::filesystem::resize_file(big, kLargestDataFile + 1);
    std::filesystem::create_directory(file());
    const std::pair<std::filesystem::path, const char *> cases[] = {{file(), "it is a folder"},
                                                                    {big, "larger than 64 MB"}};
    for (const auto &[path, reason] : cases) {
        reporter.messages.clear();
        FormulaStore store(path);
        EXPECT_TRUE(dataFileExists(path)) << "so the start reports it, not calls it missing";
        EXPECT_FALSE(store.LoadFormula(reporter));
        ASSERT_EQ(reporter.messages.size(), 1u);
        const std::string &text = reporter.messages[0].text;
        EXPECT_NE(text.find(displayPath(path)), std::string::npos) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_EQ(text.find("No such file"), std::string::npos) << text;
    }
    EXPECT_FALSE(dataFileExists(folder.path() / "missing.dat"));
}

// Two windows on one file: each loaded it once, at start.
class TwoWindows : public SafeSave
{
protected:
    void SetUp() override
    {
        writeBytes(file(), hundredLines({"1", "2", "3", "4"}));
        ASSERT_TRUE(first.LoadFormula(reporter));
        ASSERT_TRUE(second.LoadFormula(reporter));
    }

    // The editor's working texts: the store's slots with the given changes.
    static Slots edited(const FormulaStore &store, const std::map<int, std::string> &changes)
    {
        Slots working = store.FormulaSlots;
        for (const auto &[slot, text] : changes)
            working[slot] = text;
        return working;
    }

    FormulaStore first{dataFilePath(folder.path())};
    FormulaStore second{dataFilePath(folder.path())};
};

TEST_F(TwoWindows, TheSecondSaveKeepsWhatTheFirstSaved)
{
    ASSERT_TRUE(first.saveEdited(edited(first, {{2, "x+2"}}), "0", reporter));
    ASSERT_TRUE(second.saveEdited(edited(second, {{3, "y  *  3"}}), "0", reporter));
    const std::string expected = hundredLines({"1", "x + 2", "y * 3", "4"});
    EXPECT_EQ(readBytes(file()), expected);
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(second.FormulaSlots[2], "x + 2") << "the store holds what was written";

    // Nothing changed in the second window at all: the first window's work stays too.
    ASSERT_TRUE(first.saveEdited(edited(first, {{2, "x-2"}}), "0", reporter));
    ASSERT_TRUE(second.saveEdited(second.FormulaSlots, "0", reporter));
    EXPECT_EQ(readBytes(file()), hundredLines({"1", "x - 2", "y * 3", "4"}));
}

TEST_F(TwoWindows, ASlotChangedInBothIsTheEditorsAndNamed)
{
    ASSERT_TRUE(first.saveEdited(edited(first, {{2, "20"}, {4, "40"}, {9, "9"}}), "0", reporter));
    ASSERT_TRUE(
        second.saveEdited(edited(second, {{2, "22"}, {4, "40"}, {9, "99"}}), "0", reporter));
    EXPECT_EQ(readBytes(file()), hundredLines({"1", "22", "3", "40", "", "", "", "", "99"}));
    ASSERT_EQ(reporter.messages.size(), 1u);
    const std::string &text = reporter.messages[0].text;
    EXPECT_NE(text.find("Formulas 2, 9 were"), std::string::npos) << text;
    EXPECT_TRUE(reporter.messages[0].informationIcon);
}

// Both windows loaded a file as typed by hand. The first OK normalises every slot it did not
// change as well; to the second window that is no change, while a real one still clashes.
TEST_F(TwoWindows, NormalisingAloneIsNoChange)
{
    struct Case
    {
        const char *name;
        std::map<int, std::string> firstEdits, secondEdits;
        std::vector<std::string> saved; // slots 1 on after both OKs
        const char *told;               // the clash message's start; empty: none
    };
    const Case cases[] = {
        {"different slots", {{1, "x+2"}}, {{2, "2+4"}}, {"x + 2", "2 + 4", " sin 30 * 2"}, ""},
        {"only spaces typed in the second",
         {{1, "x+2"}},
         {{1, "x + 2"}, {3, "7"}},
         {"x + 2", "2 + 3", "7"},
         ""},
        {"only spaces typed in the first",
         {{2, "2 +  3"}},
         {{2, "9"}},
         {"x + 1", "9", " sin 30 * 2"},
         ""},
        {"the same slot, to the same stored text",
         {{2, "2*3"}},
         {{2, "2 * 3"}},
         {"x + 1", "2 * 3", " sin 30 * 2"},
         ""},
        {"the same slot, to different texts",
         {{2, "2*3"}},
         {{2, "2*4"}},
         {"x + 1", "2 * 4", " sin 30 * 2"},
         "Formula 2 was also changed"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        reporter.messages.clear();
        writeBytes(file(), hundredLines({"x+1", "2+3", "sin30*2"}));
        FormulaStore a(file());
        FormulaStore b(file());
        ASSERT_TRUE(a.LoadFormula(reporter));
        ASSERT_TRUE(b.LoadFormula(reporter));
        ASSERT_TRUE(a.saveEdited(edited(a, test.firstEdits), "0", reporter));
        ASSERT_TRUE(b.saveEdited(edited(b, test.secondEdits), "0", reporter));
        EXPECT_EQ(readBytes(file()), hundredLines(test.saved));
        if (*test.told == '\0') {
            EXPECT_TRUE(reporter.messages.empty()) << reporter.messages[0].text;
        } else {
            ASSERT_EQ(reporter.messages.size(), 1u);
            EXPECT_TRUE(reporter.messages[0].text.starts_with(test.told))
                << reporter.messages[0].text;
        }
    }
}

TEST_F(TwoWindows, AFileUnreadableAtOkIsLeftAloneAndTheStoreKept)
{
    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    EXPECT_FALSE(first.saveEdited(edited(first, {{1, "kept"}}), "0", reporter));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_EQ(first.FormulaSlots[1], "1");
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].text.find(displayPath(file())), std::string::npos);
    EXPECT_NE(reporter.messages[0].text.find("it is a folder"), std::string::npos);
}

// The store starts empty when the file could not be read; once it can be, OK merges with it
// instead of replacing it by empty slots.
TEST_F(SafeSave, AFileUnreadableAtStartIsMergedOnceReadable)
{
    std::filesystem::create_directory(file());
    FormulaStore store(file());
    EXPECT_FALSE(store.LoadFormula(reporter));
    std::filesystem::remove(file());
    writeBytes(file(), hundredLines({"kept", "kept too"}));
    Slots working = store.FormulaSlots;
    working[3] = "typed";
    ASSERT_TRUE(store.saveEdited(working, "0", reporter));
    EXPECT_EQ(readBytes(file()), hundredLines({"kept", "kept too", "typed"}));
}

// Every slot is normalised as OK always did, and a missing file keeps what the store holds.
TEST_F(SafeSave, OkNormalisesEverySlotAndCreatesAMissingFile)
{
    FormulaStore store(folder.path() / "new" / kDataFileName);
    store.FormulaSlots[1] = "x^2+1";
    Slots working = store.FormulaSlots;
    working[2] = "ans  +   1";
    ASSERT_TRUE(store.saveEdited(working, "42", reporter));
    EXPECT_EQ(readBytes(store.file()), hundredLines({"x ^ 2 + 1", "42 + 1"}));
    EXPECT_EQ(store.FormulaSlots[2], "42 + 1");
    EXPECT_TRUE(reporter.messages.empty());
}

// Another save holds the lock and writes while this one waits: this one must read what that
// one wrote, not what was there before.
TEST_F(TwoWindows, ASaveWaitsForTheLockAndThenReadsTheFile)
{
    std::string reason;
    std::unique_ptr<FileReplacement> held = FileReplacement::begin(file(), reason);
    ASSERT_TRUE(held) << reason;
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writeBytes(file(), hundredLines({"1", "other"}));
        held.reset();
    });
    const bool saved = first.saveEdited(edited(first, {{3, "mine"}}), "0", reporter);
    other.join();
    ASSERT_TRUE(saved);
    EXPECT_EQ(readBytes(file()), hundredLines({"1", "other", "mine"}));
}

// A stop asked for ends the save before it writes, untold, whether it comes while the save
// waits for another's lock (which is never let go here: a wait to its end would say so) or
// before the save began: the file and the store stay as they were.
TEST_F(TwoWindows, AStoppedSaveWritesNothingAndSaysNothing)
{
    const std::string before = readBytes(file());
    const Slots loaded = first.FormulaSlots;
    for (const bool whileWaiting : {true, false}) {
        std::atomic<bool> stop{!whileWaiting};
        std::string reason;
        std::unique_ptr<FileReplacement> held;
        std::thread asker;
        if (whileWaiting) {
            held = FileReplacement::begin(file(), reason);
            asker = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stop = true;
            });
        }
        EXPECT_FALSE(first.saveEdited(edited(first, {{3, "mine"}}), "0", reporter, &stop));
        if (asker.joinable())
            asker.join();
        EXPECT_EQ(readBytes(file()), before);
        EXPECT_TRUE(first.FormulaSlots == loaded);
        EXPECT_TRUE(reporter.messages.empty()) << reporter.messages[0].text;
    }
}

} // namespace
} // namespace files

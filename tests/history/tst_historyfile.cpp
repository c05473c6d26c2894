/*
 * Exercises the history file on disk: one line per entry, holding formula, tab and answer, with
 * special characters escaped. A fixture gives each test a temporary folder and a HistoryFile on a
 * path in it, and many tests also read or write the raw bytes to check the format itself. Others
 * run threads with their own HistoryFile on the same path, follow a changing file through a
 * HistoryFileMark, or make a read or an append fail.
 */
#include "history/historyfile.h"
#include "testsupport.h"

#include "historyprinting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace history {
namespace {

using support::readBytes;
using support::TemporaryFolder;
using support::writeBytes;

class HistoryFileTest : public ::testing::Test
{
protected:
    std::filesystem::path path() const { return folder.path() / kHistoryFileName; }
    std::vector<HistoryEntry> load() const
    {
        std::string reason;
        std::optional<std::vector<HistoryEntry>> entries = file.load(reason);
        EXPECT_TRUE(entries) << reason;
        return entries.value_or(std::vector<HistoryEntry>{});
    }
    void append(const HistoryEntry &entry) const
    {
        std::string reason;
        ASSERT_TRUE(file.append(entry, reason)) << reason;
    }

    // Must be declared before file, whose initialiser calls path() and so needs the folder to be
    // built already.
    TemporaryFolder folder;
    HistoryFile file{path()};
};

TEST(HistoryFileName, SitsBesideTheDataFile)
{
    EXPECT_EQ(historyFileBeside("/home/u/.local/share/Quorvane/Quorvane-Formula.dat"),
              std::filesystem::path("/home/u/.local/share/Quorvane/Quorvane-History.txt"));
}

TEST_F(HistoryFileTest, EveryTextComesBackAsItWent)
{
    // The texts hold the characters the format itself uses: tab, line breaks and the backslash. A
    // backslash followed by the letter t must come back as those two characters, not as a tab.
    const std::vector<HistoryEntry> entries = {
        {"2+3", "5"},
        {"a\tb", "tab\t"},
        {"back\\slash\\", "\\t is not a tab"},
        {"line\nbreak\r\nand\rreturn", ""},
        {"√2 × π ÷ 2 − 1", "ünïcödé"},
        {"\\", "\\\\n"},
    };
    for (const HistoryEntry &entry : entries)
        append(entry);
    EXPECT_EQ(load(), entries);
    const std::string bytes = readBytes(path());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 6) << "one line each";
}

TEST_F(HistoryFileTest, LinesAreFormulaTabAnswer)
{
    append({"2+3", "5"});
    append({"1/0", ""});
    EXPECT_EQ(readBytes(path()), "2+3\t5\n1/0\t\n");
}

TEST_F(HistoryFileTest, ReadsWhatAPersonMayHaveWritten)
{
    // Blank lines, with spaces or without, give no entry; a carriage return before the newline is
    // no part of the answer; and a line without a tab is a formula with an empty answer.
    writeBytes(path(), "2+3\t5\r\n\r\njust a formula\n   \nlast\tline");
    EXPECT_EQ(load(),
              (std::vector<HistoryEntry>{{"2+3", "5"}, {"just a formula", ""}, {"last", "line"}}));
    // The file ends in "line" without a newline, so the append has to end that line first;
    // otherwise the answer would run on as "linenext".
    append({"next", "1"});
    EXPECT_EQ(load().back(), (HistoryEntry{"next", "1"})) << "a last line without end";
}

TEST_F(HistoryFileTest, NoFileIsAnEmptyHistory)
{
    EXPECT_TRUE(load().empty());
    std::string reason;
    EXPECT_TRUE(file.trim(10, reason));
    EXPECT_TRUE(file.clear(reason));
    EXPECT_TRUE(file.removeFile(reason));
    EXPECT_FALSE(std::filesystem::exists(path())) << "none of them creates one";
}

TEST_F(HistoryFileTest, RemoveTrimAndClearRewriteTheFile)
{
    for (const char *formula : {"1", "2", "1", "3", "1"})
        append({formula, "a"});
    std::filesystem::permissions(path(), std::filesystem::perms(0640));
    std::string reason;
    // The number chooses among equal entries. The three 1s stand at positions 0, 2 and 4, and this
    // call takes out the middle one, leaving 1, 2, 3, 1.
    ASSERT_TRUE(file.remove({"1", "a"}, 1, reason)) << reason;
    EXPECT_EQ(readBytes(path()), "1\ta\n2\ta\n3\ta\n1\ta\n");
    ASSERT_TRUE(file.trim(2, reason)) << reason;
    EXPECT_EQ(readBytes(path()), "3\ta\n1\ta\n");
    ASSERT_TRUE(file.clear(reason)) << reason;
    EXPECT_EQ(readBytes(path()), "");
#ifndef _WIN32 // Windows keeps an access list, not these bits (tst_safesave_windows.cpp)
    EXPECT_EQ(std::filesystem::status(path()).permissions(), std::filesystem::perms(0640));
#endif
    ASSERT_TRUE(file.removeFile(reason)) << reason;
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// Two programs at once: one appends while the other rewrites the file again and again. Every
// line of the appender arrives whole and in order, and every removal holds. Each opens the file
// and takes its locks for itself, as two programs do.
TEST_F(HistoryFileTest, AppendsDuringRewritesAreNeverLost)
{
    if (support::underWine())
        GTEST_SKIP() << "wine puts a rewritten file in place with a moment between (ReplaceFileW)";
    constexpr int kRemoved = 60;
    constexpr int kAppended = 300;
    for (int i = 0; i < kRemoved; ++i)
        append({"old " + std::to_string(i), "x"});
    // A plain bool is enough: while the thread runs only the thread touches it, and join orders
    // its last write before the read below.
    bool appended = true;
    std::thread appender([&] {
        const HistoryFile other(path());
        std::string reason;
        for (int i = 0; i < kAppended && appended; ++i)
            appended = other.append({"new " + std::to_string(i), std::string(100, 'y')}, reason);
    });
    for (int i = 0; i < kRemoved; ++i) {
        std::string reason;
        EXPECT_TRUE(file.remove({"old " + std::to_string(i), "x"}, 0, reason)) << reason;
    }
    appender.join();
    ASSERT_TRUE(appended);
    const std::vector<HistoryEntry> entries = load();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kAppended));
    for (int i = 0; i < kAppended; ++i)
        EXPECT_EQ(entries[i], (HistoryEntry{"new " + std::to_string(i), std::string(100, 'y')}));
}

TEST_F(HistoryFileTest, TwoAppendersTogetherLoseNothing)
{
    constexpr int kEach = 400;
    // Each thread writes its own array element, a separate object, so there is no data race; a
    // std::vector<bool> may pack both flags into one byte.
    bool appended[2] = {true, true};
    std::vector<std::thread> writers;
    for (const char *writer : {"a", "b"}) {
        writers.emplace_back([&, writer] {
            const HistoryFile own(path());
            std::string reason;
            bool &ok = appended[*writer - 'a'];
            for (int i = 0; i < kEach && ok; ++i)
                ok = own.append({writer + std::to_string(i), std::string(500, *writer)}, reason);
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    ASSERT_TRUE(appended[0] && appended[1]);
    // Holds the next number expected from each writer: the lines of the two may interleave in any
    // way, but each writer's own must arrive in order and without gaps.
    int next[2] = {0, 0};
    for (const HistoryEntry &entry : load()) {
        const int writer = entry.formula[0] - 'a';
        ASSERT_TRUE(writer == 0 || writer == 1) << entry.formula;
        EXPECT_EQ(entry.formula, entry.formula.substr(0, 1) + std::to_string(next[writer]++));
        EXPECT_EQ(entry.answer, std::string(500, entry.formula[0]));
    }
    EXPECT_EQ(next[0], kEach);
    EXPECT_EQ(next[1], kEach);
}

TEST_F(HistoryFileTest, AFileThatCannotBeReadIsReported)
{
    std::filesystem::create_directory(path());
    std::string reason;
    EXPECT_FALSE(file.load(reason));
    EXPECT_FALSE(reason.empty());
}

// An older program could write a file of any size; the newest entries that fit in the limit
// are read, from the first whole line.
TEST_F(HistoryFileTest, AFileOverTheLimitIsReadFromItsEnd)
{
    const std::string megabyte(1 << 20, '1');
    std::string bytes;
    for (int i = 0; i < 71; ++i)
        bytes += std::to_string(i) + "+" + megabyte + "\t" + std::to_string(i) + "\n";
    writeBytes(path(), bytes);
    HistoryFileMark mark;
    std::string reason;
    const std::optional<HistoryRead> read = file.readSince(mark, reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_TRUE(read->cutShort);
    ASSERT_EQ(read->entries.size(), 15u);
    EXPECT_EQ(read->entries.front().answer, "56") << "no part of a line";
    EXPECT_EQ(read->entries.back().answer, "70");
    // The mark covers the whole file, including the part that was skipped.
    EXPECT_EQ(mark.size, bytes.size());
}

// Only a true append is read as one. A file rewritten in place (the same file, no shorter) has
// other bytes before the mark and is read whole; what is then appended to it is an append again.
TEST_F(HistoryFileTest, OnlyATrueAppendIsReadAsOne)
{
    const std::string longLine = std::string(5000, '9') + "\t1\n"; // past the bytes compared
    struct Case
    {
        const char *name;
        std::string first, then;
        bool replaced;
        std::vector<HistoryEntry> read;
    };
    // In the "rewritten longer" case the file grows from 8 to 12 bytes, so its size alone looks
    // like an append; reading on from byte 8 would yield a false entry with formula 2 and answer
    // 4. The changed long line shares its first 5000 bytes with the old one, so comparing only the
    // start would miss the change.
    const Case cases[] = {
        {"an append", "77+1\t78\n", "77+1\t78\n3+3\t6\n", false, {{"3+3", "6"}}},
        {"an append after a long line", longLine, longLine + "3+3\t6\n", false, {{"3+3", "6"}}},
        {"rewritten longer", "77+1\t78\n", "1+1\t2\n2+2\t4\n", true, {{"1+1", "2"}, {"2+2", "4"}}},
        {"rewritten to the same size", "77+1\t78\n", "77+1\t79\n", true, {{"77+1", "79"}}},
        {"rewritten shorter", "77+1\t78\n", "1\t1\n", true, {{"1", "1"}}},
        {"a long line changed at its end",
         longLine,
         std::string(5000, '9') + "\t2\n1\t1\n",
         true,
         {{std::string(5000, '9'), "2"}, {"1", "1"}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        writeBytes(path(), test.first);
        HistoryFileMark mark;
        std::string reason;
        ASSERT_TRUE(file.readSince(mark, reason)) << reason;
        writeBytes(path(), test.then); // in place: the same file
        std::optional<HistoryRead> read = file.readSince(mark, reason);
        ASSERT_TRUE(read) << reason;
        EXPECT_EQ(read->replaced, test.replaced);
        EXPECT_EQ(read->entries, test.read);
        // The whole file is written again, but the bytes before the mark are unchanged, so this
        // counts as an append.
        writeBytes(path(), test.then + "4+4\t8\n");
        read = file.readSince(mark, reason);
        ASSERT_TRUE(read) << reason;
        EXPECT_FALSE(read->replaced);
        EXPECT_EQ(read->entries, (std::vector<HistoryEntry>{{"4+4", "8"}}));
    }
}

#ifndef _WIN32
// The line of a failed append is taken back, so no part of it becomes an entry. The file size
// limit stands in for a full disk.
TEST_F(HistoryFileTest, AFailedAppendLeavesTheFileAsItWas)
{
    append({"1+1", "2"});
    const std::string before = readBytes(path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
        // append can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The file has 6 bytes, so the limit is 16. The new line takes 23 (19 for the formula, a
        // tab, two digits and a newline), so only its first 10 bytes could fit.
        const rlimit limit{before.size() + 10, before.size() + 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string reason;
        // _exit skips destructors and exit handlers, so the child neither tears down the fixture
        // nor flushes the parent's buffered output a second time. Status 1 means that append
        // succeeded or gave no reason.
        _exit(file.append({"2+2+2+2+2+2+2+2+2+2", "20"}, reason) || reason.empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure is reported";
    EXPECT_EQ(readBytes(path()), before);
}
#endif

TEST_F(HistoryFileTest, KeepNewestDropsTheOldestByCountAndBytes)
{
    const std::vector<HistoryEntry> entries = {{"1", "a"}, {"22", "b"}, {"333", "c"}};
    struct Case
    {
        std::size_t maxEntries;
        std::uint64_t maxBytes;
        std::size_t kept;
    };
    // Bytes count the whole line with its tab and newline: 4, 5 and 6 here. The newest two need 5
    // + 6 = 11, so a limit of 11 keeps two, 10 keeps one, and 5 keeps none, not even the newest.
    // The return value tells whether anything was dropped.
    for (const Case &limits :
         {Case{5, 100, 3}, Case{2, 100, 2}, Case{5, 11, 2}, Case{5, 10, 1}, Case{5, 5, 0}}) {
        std::vector<HistoryEntry> kept = entries;
        EXPECT_EQ(keepNewest(kept, limits.maxEntries, limits.maxBytes), limits.kept < 3);
        EXPECT_EQ(kept, std::vector<HistoryEntry>(entries.end() - std::ptrdiff_t(limits.kept),
                                                  entries.end()))
            << limits.maxEntries << " entries, " << limits.maxBytes << " bytes";
    }
}

} // namespace
} // namespace history

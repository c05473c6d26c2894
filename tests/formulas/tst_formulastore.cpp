/*
 * Checks how the lines of the data file and the slots of the store turn into each other, in both
 * directions. Each test works in a temporary folder, writes bytes or fills slots, then loads or
 * saves and compares the slots, the raw bytes and the messages. Loading tests put a known text
 * into the slots first, which tells a slot that was left alone from one that was emptied. Saving
 * tests compare the file with bytes built by hand, so an error made alike in reading and writing
 * cannot cancel out.
 */
#include "files/datafile.h"
#include "formulas/formulastore.h"
#include "formulas/windows1252.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace formulas {
namespace {
using files::dataFilePath;
using files::displayPath;
using files::kDataFileName;

using support::readBytes;
using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

class FormulaFile : public ::testing::Test
{
protected:
    std::filesystem::path file() const { return dataFilePath(folder.path()); }

    // Loads bytes as the data file into a store whose slots all held "old" before.
    FormulaStore loadedFrom(const std::string &bytes)
    {
        writeBytes(file(), bytes);
        FormulaStore store(file());
        // Starts at 1, so slot 0 keeps what the constructor gave it and a test can check that
        // loading leaves it empty.
        for (int slot = 1; slot <= kStoredSlots; ++slot)
            store.FormulaSlots[slot] = "old";
        // An ASSERT cannot be used in a function that returns a value, so a failed load is noted
        // and the test goes on.
        EXPECT_TRUE(store.LoadFormula(reporter));
        return store;
    }

    TemporaryFolder folder;
    RecordingReporter reporter;
};

struct LoadCase
{
    const char *name;
    std::string bytes;
    std::vector<std::string> firstSlots; // slots 1 on; the rest must keep "old"
};

TEST_F(FormulaFile, LoadingReadsEveryKindOfLineEnd)
{
    // A line end closes a line and does not open another, so two CR LF pairs give two empty lines,
    // not three. Only CR directly followed by LF counts as one end. In the mixed case, "a" ends
    // with CR LF, an empty line with CR, "b" with LF, another empty line with LF, and "c" with the
    // end of the file. An empty file has no lines and so changes no slot.
    const LoadCase cases[] = {
        {"CR LF", "x+1\r\n2*y\r\n", {"x+1", "2*y"}},
        {"lone CR", "x+1\r2*y\r", {"x+1", "2*y"}},
        {"lone LF", "x+1\n2*y\n", {"x+1", "2*y"}},
        {"no final terminator", "x+1\r\n2*y", {"x+1", "2*y"}},
        {"lone final line", "z", {"z"}},
        {"mixed ends and empty lines", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"only line ends", "\r\n\r\n", {"", ""}},
        {"three lines", "1\r\n2\r\n3\r\n", {"1", "2", "3"}},
        {"Windows-1252 bytes", "\x80 \xE9\xFF\r\n", {"\u20AC \u00E9\u00FF"}},
        {"empty file", "", {}},
    };
    for (const LoadCase &test : cases) {
        SCOPED_TRACE(test.name);
        const FormulaStore store = loadedFrom(test.bytes);
        EXPECT_EQ(store.FormulaSlots[0], "");
        for (int slot = 1; slot <= kStoredSlots; ++slot) {
            // Slot 1 takes the first line, which has index 0; slots beyond the listed lines must
            // still hold "old".
            const std::size_t index = static_cast<std::size_t>(slot - 1);
            const std::string expected =
                index < test.firstSlots.size() ? test.firstSlots[index] : "old";
            EXPECT_EQ(store.FormulaSlots[slot], expected) << "slot " << slot;
        }
    }
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(FormulaFile, EmptyLinesAfterTheHundredthAreIgnoredSilently)
{
    const std::string hundred = repeated("x\r\n", 99) + "last\r\n";
    // Lines of spaces or tabs count as empty too, so the second text adds three lines without
    // causing a message.
    for (const std::string &extra : {std::string("\r\n"), std::string("\r\n  \r\n\t\n")}) {
        const FormulaStore store = loadedFrom(hundred + extra);
        EXPECT_EQ(store.FormulaSlots[100], "last");
    }
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(FormulaFile, TextAfterTheHundredthLineIsReportedOnce)
{
    const std::string bytes = repeated("x\r\n", 99) + "last\r\n\r\nlost 1\r\nlost 2\r\nlost 3";
    const FormulaStore store = loadedFrom(bytes);
    EXPECT_EQ(store.FormulaSlots[100], "last");
    ASSERT_EQ(reporter.messages.size(), 1u);
    const std::string &text = reporter.messages[0].text;
    EXPECT_NE(text.find(displayPath(file())), std::string::npos) << text;
    EXPECT_NE(text.find("line 102"), std::string::npos) << text;
    EXPECT_NE(text.find("not be kept"), std::string::npos) << text;
}

TEST_F(FormulaFile, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    std::filesystem::create_directory(folder.path() / "folder.dat");
    // One path leads nowhere and the other to a directory; both must fail before any slot is
    // touched.
    for (const auto &path : {folder.path() / "missing.dat", folder.path() / "folder.dat"}) {
        SCOPED_TRACE(path);
        reporter.messages.clear();
        FormulaStore store(path);
        store.FormulaSlots[1] = "kept";
        EXPECT_FALSE(store.LoadFormula(reporter));
        EXPECT_EQ(store.FormulaSlots[1], "kept");
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_NE(reporter.messages[0].text.find(displayPath(path)), std::string::npos)
            << reporter.messages[0].text;
    }
}

// Loading gives back what it told the user, so that a front end can decide without counting
// messages: lines left out still leave the formulas before them read.
TEST_F(FormulaFile, LoadingGivesBackEachFailureItShowed)
{
    using K = engine::FailureKind;
    std::string pastTheEnd;
    for (int line = 1; line <= kStoredSlots + 1; ++line)
        pastTheEnd += std::to_string(line) + "\r\n";
    std::filesystem::create_directory(folder.path() / "folder.dat");
    struct Case
    {
        const char *name;
        std::filesystem::path path;
        std::string bytes; // written to path unless it is the folder
        std::vector<K> kinds;
        const char *lastArgument; // of the last failure, which a front end may word itself
    };
    const Case cases[] = {
        {"read", file(), "x+1\r\n", {}, ""},
        {"text past the last slot", file(), pastTheEnd, {K::TextPastLastSlot}, "101"},
        {"a folder in its place",
         folder.path() / "folder.dat",
         "",
         {K::NotLoaded},
         "it is a folder, not a file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reporter.messages.clear();
        // The directory case has no bytes to write, and opening a directory for writing would
        // fail.
        if (c.path == file())
            writeBytes(file(), c.bytes);
        FormulaStore store(c.path);
        const std::vector<engine::Failure> failures = store.load(reporter);
        ASSERT_EQ(failures.size(), c.kinds.size());
        ASSERT_EQ(reporter.messages.size(), failures.size());
        for (std::size_t i = 0; i < failures.size(); ++i) {
            EXPECT_EQ(failures[i].kind, c.kinds[i]);
            EXPECT_EQ(failures[i].message, reporter.messages[i].text);
        }
        // Calling back() on an empty list is undefined, and the case that loads cleanly has no
        // failure to look at.
        if (!failures.empty()) {
            ASSERT_FALSE(failures.back().arguments.empty());
            EXPECT_EQ(failures.back().arguments.back(), c.lastArgument);
        }
    }
}

TEST_F(FormulaFile, SavingWritesExactlyHundredLinesEndedByCrLf)
{
    FormulaStore store(file());
    store.FormulaSlots[0] = "never written";
    store.FormulaSlots[1] = "x+1";
    store.FormulaSlots[3] = "f(1,x)*2";
    store.FormulaSlots[100] = "\u20AC";
    writeBytes(file(), "an older and longer file\r\n");
    ASSERT_TRUE(store.SaveFormula(reporter));
    // Slot 2 gives the first empty line and slots 4 to 99 the other 96, which with slots 1, 3 and
    // 100 makes a hundred lines. The euro sign is saved as the single byte 0x80, and slot 0 is
    // left out.
    EXPECT_EQ(readBytes(file()), "x+1\r\n\r\nf(1,x)*2\r\n" + repeated("\r\n", 96) + "\x80\r\n");
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(support::folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
}

TEST_F(FormulaFile, AllSlotsAndEveryCharacterComeBackAfterSaving)
{
    std::string everyByte; // all that a line can hold: every byte but CR and LF
    // The counter is an int because one of a single byte could never reach 256 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            everyByte += static_cast<char>(byte);
    }
    FormulaStore saved(file());
    std::string expectedFile;
    for (int slot = 1; slot <= kStoredSlots; ++slot) {
        // Shares 254 bytes among the hundred slots. Each range begins where the one before ended,
        // so the integer division drops nothing: slot 1 takes bytes 0 and 1, slot 2 takes 2 to 4,
        // and slot 100 ends at 254.
        const std::size_t from = everyByte.size() * (slot - 1) / kStoredSlots;
        const std::size_t to = everyByte.size() * slot / kStoredSlots;
        // The slot number at the end makes every line different, so lines stored in the wrong slot
        // are noticed.
        const std::string line = everyByte.substr(from, to - from) + "x*" + std::to_string(slot);
        // Slots hold UTF-8 while the file holds one byte per character, so the line is decoded for
        // the slot and kept as raw bytes for the expected file.
        saved.FormulaSlots[slot] = decodeWindows1252(line);
        expectedFile += line + "\r\n";
    }
    ASSERT_TRUE(saved.SaveFormula(reporter));
    EXPECT_EQ(readBytes(file()), expectedFile);

    FormulaStore loaded(file());
    ASSERT_TRUE(loaded.LoadFormula(reporter));
    // Compares slot 0 as well, which neither store has set.
    EXPECT_EQ(loaded.FormulaSlots, saved.FormulaSlots);
    EXPECT_TRUE(reporter.messages.empty());
}

struct UnstorableSlot
{
    int slot;
    std::string text;
    const char *why;
};

TEST_F(FormulaFile, ASlotTheFileCannotHoldStopsTheSaveAndNamesTheSlot)
{
    // The first two characters have no Windows-1252 byte: 0x80 stands for the euro sign, not for
    // U+0080. A CR or LF inside a slot would split it into two lines and shift the slots after it.
    // The last text is not valid UTF-8, as no character contains the byte 0xFF.
    const UnstorableSlot cases[] = {
        {7, "x+\u4E2D", "U+4E2D"}, {1, "\u0080", "U+0080"}, {100, "x\ny", "line break"},
        {42, "x\r", "line break"}, {9, "\xFFx", "UTF-8"},
    };
    const std::string oldFile = "old\r\n";
    for (const UnstorableSlot &test : cases) {
        SCOPED_TRACE(test.text);
        writeBytes(file(), oldFile);
        reporter.messages.clear();
        FormulaStore store(file());
        store.FormulaSlots[test.slot] = test.text;
        EXPECT_FALSE(store.SaveFormula(reporter));
        EXPECT_EQ(readBytes(file()), oldFile);
        ASSERT_EQ(reporter.messages.size(), 1u);
        const std::string &text = reporter.messages[0].text;
        // The space after the number keeps "formula 1" from matching a message about formula 100.
        EXPECT_NE(text.find("formula " + std::to_string(test.slot) + " "), std::string::npos)
            << text;
        EXPECT_NE(text.find(test.why), std::string::npos) << text;
        // The refusal must leave no unfinished new file beside the old one.
        EXPECT_EQ(support::folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
    }
}

} // namespace
} // namespace formulas

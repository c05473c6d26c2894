#include "files/datafile.h"
#include "formulas/formulastore.h"
#include "formulas/storedform.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace formulas {
namespace {

using testing::readBytes;
using testing::RecordingReporter;
using testing::TemporaryFolder;
using testing::writeBytes;

using Slots = std::array<std::string, kSlotCount>;

// The file as a save writes it: slots 1 on from lines, the rest empty.
std::string fileOf(const std::map<int, std::string> &lines)
{
    std::string bytes;
    for (int slot = 1; slot <= kStoredSlots; ++slot) {
        const auto line = lines.find(slot);
        bytes += (line == lines.end() ? "" : line->second) + "\r\n";
    }
    return bytes;
}

class StoredSize : public ::testing::Test
{
protected:
    std::filesystem::path file() const { return dataFilePath(folder.path()); }

    // A store that loaded bytes as the data file, as at the start of a run.
    FormulaStore startedOn(const std::string &bytes)
    {
        writeBytes(file(), bytes);
        FormulaStore store(file());
        EXPECT_TRUE(store.LoadFormula(reporter));
        return store;
    }

    // OK refused: one message, naming the slots; the file, the store and the folder as before.
    void expectRefused(const FormulaStore &store, const Slots &before, const std::string &onDisk,
                       const std::string &slots)
    {
        ASSERT_EQ(reporter.messages.size(), 1u);
        const std::string &text = reporter.messages[0].text;
        EXPECT_NE(text.find("Formulas too long to fit: " + slots + " ("), std::string::npos)
            << text.substr(0, 400);
        EXPECT_NE(text.find("64 MB"), std::string::npos);
        EXPECT_NE(text.find(displayPath(file())), std::string::npos);
        EXPECT_TRUE(readBytes(file()) == onDisk) << "the file was changed";
        EXPECT_TRUE(store.FormulaSlots == before) << "the store was changed";
        EXPECT_EQ(testing::folderEntries(folder.path()), std::vector<std::string>{kDataFileName});
    }

    TemporaryFolder folder;
    RecordingReporter reporter;
};

// Slots 2 to 36 each hold a sum of 500,000 ones: 35 MB, read fine. OK spaces every slot out, to
// 70 MB, more than the next start reads: it must refuse and name them, not write a file that
// loses all 100 formulas at the next start.
TEST_F(StoredSize, OkNeverWritesAFileTheNextStartRefuses)
{
    std::map<int, std::string> lines{{1, "x+1"}};
    for (int slot = 2; slot <= 36; ++slot)
        lines[slot] = repeated("1+", 499'999) + "1";
    const std::string bytes = fileOf(lines);
    FormulaStore store = startedOn(bytes);
    Slots working = store.FormulaSlots;
    working[1] = "x+2";
    const Slots before = store.FormulaSlots;
    EXPECT_FALSE(store.saveEdited(working, "0", reporter));
    expectRefused(store, before, bytes, "2 to 36");

    // The next start still finds every formula.
    reporter.messages.clear();
    FormulaStore next(file());
    ASSERT_TRUE(next.LoadFormula(reporter));
    EXPECT_EQ(next.FormulaSlots[36], lines[36]);
}

// The reader takes a file of exactly the limit and refuses one byte more; OK writes a file of
// exactly the limit, which the next start reads, and refuses one character more.
TEST_F(StoredSize, ReaderAndWriterShareOneLimit)
{
    const std::string atLimit(kLargestDataFile - 2 * kStoredSlots, '7'); // digits stay as typed
    const std::string bytes = fileOf({{1, atLimit}});
    ASSERT_EQ(bytes.size(), kLargestDataFile);
    writeBytes(file(), bytes + "\r\n");
    EXPECT_FALSE(FormulaStore(file()).LoadFormula(reporter)) << "one byte past the limit";
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].text.find("larger than 64 MB"), std::string::npos);
    reporter.messages.clear();

    FormulaStore store = startedOn(fileOf({{1, "x"}}));
    Slots working = store.FormulaSlots;
    working[1] = atLimit;
    ASSERT_TRUE(store.saveEdited(working, "0", reporter));
    EXPECT_TRUE(readBytes(file()) == bytes);
    FormulaStore next(file());
    ASSERT_TRUE(next.LoadFormula(reporter));
    EXPECT_TRUE(next.FormulaSlots[1] == atLimit);
    EXPECT_TRUE(reporter.messages.empty());

    working[1] = atLimit + "7";
    const Slots before = store.FormulaSlots;
    EXPECT_FALSE(store.saveEdited(working, "0", reporter));
    expectRefused(store, before, bytes, "1");
    reporter.messages.clear();
    store.FormulaSlots[1] = atLimit + "7"; // the plain save keeps to the same rule
    EXPECT_FALSE(store.SaveFormula(reporter));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_TRUE(readBytes(file()) == bytes);
}

// A short text may stand for a huge one: "pi" writes out 202 characters and "ans" the whole
// answer. Such a slot is named and nothing is saved; the other slots do not count against it.
TEST_F(StoredSize, TextsThatWriteOutTooLongAreNamed)
{
    const std::string longAnswer(1'000'000, '3');
    struct Case
    {
        const char *name;
        std::map<int, std::string> edits;
        std::string ans;
        const char *named;
    };
    const Case cases[] = {
        {"pi written out", {{5, repeated("pi+", 340'000)}}, "0", "5"},
        {"a long answer written out", {{9, repeated("ans*", 70)}}, longAnswer, "9"},
        {"slots next to each other", {{3, repeated("pi", 340'000)}, {4, "pi"}}, "0", "3"},
        {"several, some next to each other",
         {{3, repeated("ans", 70)}, {4, repeated("ans", 70)}, {8, repeated("ans", 70)}},
         longAnswer,
         "3, 4, 8"},
        {"a run",
         {{6, repeated("ans", 25)}, {7, repeated("ans", 25)}, {8, repeated("ans", 25)}},
         longAnswer,
         "6 to 8"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        reporter.messages.clear();
        const std::string bytes = fileOf({{1, "x+1"}});
        FormulaStore store = startedOn(bytes);
        Slots working = store.FormulaSlots;
        for (const auto &[slot, text] : test.edits)
            working[slot] = text;
        const Slots before = store.FormulaSlots;
        EXPECT_FALSE(store.saveEdited(working, test.ans, reporter));
        expectRefused(store, before, bytes, test.named);
    }
}

// The fewest characters a stored form can have is a true floor: never more than the form.
TEST(StoredForm, TheLeastLengthNeverPassesTheForm)
{
    const std::pair<const char *, const char *> cases[] = {
        {"x^2+1", "0"},      {"  a , b  ,c", "0"}, {"ans*pi", "-1.5E+20"}, {"sin-1 0.5", "0"},
        {"cos60csc30", "0"}, {"f(1,2,3)", "7"},    {"ans ans", "5 +"},     {"\u20AC,pi", "1E-05"},
        {"", "0"},           {"ansans", ""},
    };
    for (const auto &[text, ans] : cases) {
        SCOPED_TRACE(text);
        const std::optional<std::string> form = storedForm(text, ans);
        ASSERT_TRUE(form);
        EXPECT_LE(leastStoredLength(text, ans), lineLength(*form)) << *form;
    }
}

} // namespace
} // namespace formulas

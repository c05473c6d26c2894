/*
 * Tests the in-memory history: stepping through entered formulas, what is kept or dropped, the
 * caps on entry count and formula length, and the text helpers for filtering and shortening. The
 * recall tests depend on their order, since older and newer move one position held in the history.
 * The first older of a recall saves the typed text as the draft, and newer hands it back after the
 * newest entry.
 */
#include "history/history.h"

#include "historyprinting.h"

#include <gtest/gtest.h>

#include <string>

namespace history {
namespace {

// Goes through add, so a blank formula or one equal to its predecessor would be missing from the
// result; callers pass distinct neighbours.
History historyOf(std::initializer_list<const char *> formulas)
{
    History history;
    for (const char *formula : formulas)
        history.add({formula, "answer"});
    return history;
}

std::vector<std::string> formulasOf(const History &history)
{
    std::vector<std::string> formulas;
    for (const HistoryEntry &entry : history.entries())
        formulas.push_back(entry.formula);
    return formulas;
}

TEST(HistoryRecall, UpGoesBackAndDownForwardToTheDraft)
{
    History history = historyOf({"1+1", "2+2", "3+3"});
    EXPECT_EQ(history.older("typed"), "3+3");
    EXPECT_EQ(history.older("ignored"), "2+2");
    EXPECT_EQ(history.older("ignored"), "1+1");
    EXPECT_EQ(history.older("ignored"), std::nullopt) << "nothing before the oldest";
    // The failed step back left the position on 1+1, so one step forward gives 2+2.
    EXPECT_EQ(history.newer(), "2+2");
    EXPECT_EQ(history.newer(), "3+3");
    EXPECT_EQ(history.newer(), "typed") << "past the newest comes the draft";
    EXPECT_FALSE(history.recalling());
    EXPECT_EQ(history.newer(), std::nullopt);
    EXPECT_EQ(history.older("again"), "3+3") << "a new recall starts from the newest";
}

TEST(HistoryRecall, EditsStayUntilTheRecallEnds)
{
    History history = historyOf({"1", "2", "3"});
    EXPECT_EQ(history.older("draft"), "3");
    history.keepEdit("3 edited");
    EXPECT_EQ(history.older("3 edited"), "2");
    history.keepEdit("2"); // unchanged: no edit
    EXPECT_EQ(history.newer(), "3 edited");
    EXPECT_EQ(history.newer(), "draft");
    // Reaching the draft does not drop the edits: the next older still gives the edited text,
    // while its argument replaces the saved draft.
    EXPECT_EQ(history.older("draft changed"), "3 edited");
    history.keepEdit("3"); // changed back: the entry again
    EXPECT_EQ(history.newer(), "draft changed");
    EXPECT_EQ(history.older(""), "3");
    history.keepEdit("other");
    // Ending the recall discards "other", which was held apart from the entry.
    history.endRecall();
    EXPECT_EQ(history.older(""), "3") << "the entries themselves never change";
    EXPECT_EQ(history.entries().back().formula, "3");
}

TEST(HistoryRecall, NothingToRecallInAnEmptyHistory)
{
    History history;
    EXPECT_EQ(history.older("draft"), std::nullopt);
    EXPECT_EQ(history.newer(), std::nullopt);
}

TEST(HistoryRecall, EnteringAFormulaEndsTheRecall)
{
    History history = historyOf({"1", "2", "3"});
    history.older("");
    history.older("");
    // The recall stood at 2; if add did not end it, the next older would go on to 1 instead of the
    // new 4.
    history.add({"4", "4"});
    EXPECT_EQ(history.older("draft"), "4");
    history.older("");
    history.endRecall();
    EXPECT_EQ(history.older("draft"), "4");
}

TEST(HistoryKeeping, RepeatsAndBlanksAreNotKept)
{
    History history;
    EXPECT_TRUE(history.add({"2+3", "5"}));
    EXPECT_FALSE(history.add({"2+3", "5"}));
    EXPECT_FALSE(history.add({"", ""}));
    EXPECT_FALSE(history.add({"  \t", ""}));
    EXPECT_TRUE(history.add({"ans+1", "6"}));
    EXPECT_TRUE(history.add({"2+3", "5"})) << "only a repeat of the newest is dropped";
    // Only the formula decides what is a repeat, so a different answer does not get this one in.
    EXPECT_FALSE(history.add({"2+3", "other"}));
    EXPECT_EQ(formulasOf(history), (std::vector<std::string>{"2+3", "ans+1", "2+3"}));
    EXPECT_EQ(history.entries().back().answer, "5") << "the earlier entry keeps its answer";
    EXPECT_TRUE(history.add({"2+3 ", "5"})) << "formulas compare as typed";
}

TEST(HistoryKeeping, TheOldestGoBeyondAThousand)
{
    History history;
    // The loop includes the limit itself: 0 to 1000 makes 1001 entries, and the oldest, 0, is
    // dropped.
    for (std::size_t i = 0; i <= History::kMaxEntries; ++i)
        history.add({std::to_string(i), ""});
    ASSERT_EQ(history.size(), History::kMaxEntries);
    EXPECT_EQ(history.entries().front().formula, "1");
    EXPECT_EQ(history.entries().back().formula, "1000");

    // The constructor cuts a list five over the cap from its front. Unlike add it leaves repeats
    // in; otherwise the run of x would shrink to one entry.
    std::vector<HistoryEntry> loaded(History::kMaxEntries + 5, HistoryEntry{"x", ""});
    loaded.back().formula = "newest";
    const History fromFile(std::move(loaded));
    EXPECT_EQ(fromFile.size(), History::kMaxEntries);
    EXPECT_EQ(fromFile.entries().back().formula, "newest");
}

TEST(HistoryKeeping, RemoveAndClear)
{
    History history = historyOf({"1", "2", "3"});
    history.remove(1);
    history.remove(7); // no such entry: nothing happens
    EXPECT_EQ(formulasOf(history), (std::vector<std::string>{"1", "3"}));
    history.older("");
    history.clear();
    EXPECT_EQ(history.size(), 0u);
    EXPECT_FALSE(history.recalling());
}

TEST(HistoryRecall, FormulasTooLongForTheBoxArePassedOver)
{
    const std::string tooLong(History::kMaxFormulaLength + 1, '1');
    // The first older passes the long newest entry to reach 2, the second passes the other long
    // one to reach 1, and newer passes them again on the way back.
    History history({{"1", ""}, {tooLong, ""}, {"2", ""}, {tooLong, ""}});
    EXPECT_EQ(history.older("draft"), "2");
    EXPECT_EQ(history.older(""), "1");
    EXPECT_EQ(history.older(""), std::nullopt);
    EXPECT_EQ(history.newer(), "2");
    EXPECT_EQ(history.newer(), "draft");
    EXPECT_EQ(History({{tooLong, ""}}).older("draft"), std::nullopt);
    // Characters count, not bytes: the longest kept formula of two-byte letters recalls.
    std::string wide;
    for (std::size_t i = 0; i < History::kMaxFormulaLength; ++i)
        wide += "\u00e9";
    EXPECT_EQ(History({{wide, ""}}).older(""), wide);
}

TEST(HistoryFilter, FindsTextWithoutCaseOfAsciiLetters)
{
    struct Case
    {
        const char *text;
        const char *needle;
        bool found;
    };
    // For aaab the match of aab starts at index 1, inside the attempt that failed at index 0. The
    // characters @ and ` are 0x40 and 0x60, one bit apart just like A and a, but they are not
    // letters and must not match.
    for (const Case &c :
         {Case{"Sqrt(16)", "sq", true}, Case{"sqrt(16)", "QRT", true}, Case{"sin 30", "n 3", true},
          Case{"sin 30", "30 ", false}, Case{"abcabd", "abd", true}, Case{"aaab", "aab", true},
          Case{"x", "", true}, Case{"", "x", false}, Case{"ab", "abc", false},
          Case{"\u00c9t\u00e9", "\u00e9", true}, Case{"[a]", "[A]", true}, Case{"@", "`", false}})
        EXPECT_EQ(containsIgnoringAsciiCase(c.text, c.needle), c.found)
            << '"' << c.text << "\" holding \"" << c.needle << '"';
}

TEST(HistoryFilter, ShortensAtACharacterBoundary)
{
    EXPECT_EQ(leadingCharacters("abc", 5), "abc");
    EXPECT_EQ(leadingCharacters("abc", 2), "ab");
    // Two characters are four bytes here; cutting by bytes would return a single é.
    EXPECT_EQ(leadingCharacters("\u00e9\u00e9\u00e9", 2), "\u00e9\u00e9");
    EXPECT_EQ(leadingCharacters("", 0), "");
}

} // namespace
} // namespace history

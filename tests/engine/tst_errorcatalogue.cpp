/*
 * Checks the catalogue that ties each FailureKind to its message, icon, number and explanation.
 * The first test walks the rows and their two lookups, by kind and by number; the next ones send
 * kinds through engine::report into a recording reporter and compare what would be shown.
 * CodeRecorder tells numbered errors from plain messages, since both end up in the same message
 * list. The message test also runs the other way, from the catalogue back to its own cases, so
 * that a row without a case is noticed.
 */
#include "engine/errorcatalogue.h"

#include "recordingreporter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::FailureKind;
using K = FailureKind;

// A reporter that also keeps which messages came as numbered errors, and with which code.
class CodeRecorder : public RecordingReporter
{
public:
    // The code is noted here and the call is then passed on to the base class, so a numbered error
    // shows up both in codes and in messages.
    void showNumberedError(int16_t code, const std::string &text) override
    {
        codes.push_back(code);
        RecordingReporter::showNumberedError(code, text);
    }
    // Codes in the order they were shown. It stays empty when a message went out by the unnumbered
    // route.
    std::vector<int> codes;
};

// Every kind has its own row, found by its kind; every numbered code is found by its number.
TEST(ErrorCatalogue, EachKindHasOneRowAndEachNumberOneCode)
{
    // This has to stop the test on failure, because the loop below indexes the catalogue up to
    // kFailureKindCount.
    ASSERT_EQ(engine::errorCatalogue().size(), engine::kFailureKindCount);
    std::set<int> numbers;
    for (std::size_t i = 0; i < engine::kFailureKindCount; ++i) {
        // The cast relies on the kinds being numbered from 0 without gaps.
        const auto kind = static_cast<FailureKind>(i);
        const engine::CatalogueEntry &entry = engine::catalogueEntry(kind);
        EXPECT_EQ(entry.kind, kind) << i;
        // Comparing addresses shows that the lookup returns the row in the table itself, and that
        // the row stands at the position given by its kind's value. A new kind therefore needs its
        // row at the same place in the catalogue as in the enum.
        EXPECT_EQ(&entry, &engine::errorCatalogue()[i]) << i;
        EXPECT_FALSE(entry.explanation.empty()) << i;
        // Number 0 marks a kind without a number. Many rows share it, so it is left out of the
        // check for duplicates.
        if (entry.number == 0)
            continue;
        // insert() reports false in second when the number is already in the set, which means two
        // rows claim the same code.
        EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
        EXPECT_EQ(engine::numberedEntry(entry.number), &entry);
    }
    // The numbers must run from 1 to 7 without a gap. A new numbered error has to be added to this
    // list as well.
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(engine::numberedEntry(0), nullptr); // the unnumbered kinds cannot be looked up
}

// Each message as the user sees it, its arguments put in, with its icon: every kind that shows
// one is here once.
TEST(ErrorCatalogue, EveryMessageReadsAsTheUserSeesIt)
{
    // The quotation marks are part of the argument. The messages put the file name in as it is and
    // add none of their own.
    const std::string file = "\"/home/u/Quorvane-Formula.dat\"";
    struct Case
    {
        FailureKind kind;
        // These are views, not copies. They point at string literals or at file above, which is
        // declared before the cases and so outlives them.
        std::vector<std::string_view> arguments;
        // This one owns its text, because many cases join it from pieces around file, and a view
        // of such a temporary would dangle.
        std::string text;
        bool informationIcon;
    };
    // Arguments arrive already worded by the caller: "671,086" has its separator, "2 to 36, 40" is
    // a finished list, and "U+4E2D" is plain text. The kinds for one changed formula and for
    // several are separate rows, since the wording differs beyond the number put in.
    const std::vector<Case> cases = {
        {K::MisplacedCombinationOrFactorial,
         {"C"},
         "Wrong Format @ \"C\", must be a number before C",
         false},
        {K::MisplacedLogOrRoot,
         {"sqrt"},
         "Wrong Format @ \"sqrt\", must be a symbol before sqrt",
         false},
        {K::MisplacedArithmetic, {"^"}, "Wrong Format @ \"^\", must be a number before ^", true},
        {K::MisplacedReciprocal,
         {"COT"},
         "Wrong Format & \"COT\", must be a symbol before SEC",
         true},
        {K::MisplacedTrigonometric,
         {"TAN-1"},
         "Wrong Format @ \"TAN-1\", must be a symbol before TAN-1",
         true},
        {K::MisplacedOpenBracket,
         {},
         "Wrong Format @ \"(\", must be a symbol before open bracket",
         true},
        {K::MisplacedCloseBracket,
         {},
         "Wrong Format @ \")\", must be a number before close bracket",
         true},
        {K::MisplacedNumber, {"-X"}, "Wrong Format @ -X, must be a symbol before numbers", true},
        {K::TrailingSign, {}, "Wrong Format @ \"-\", must be a number after -", true},
        {K::UnbalancedBrackets,
         {},
         "Wrong Format @ Not the same amount of open / close Brackets",
         true},
        {K::MalformedCall,
         {},
         "Syntax Error @ f(), Currently support up to 3 Variables only",
         false},
        {K::NoSuchFormula,
         {"100.6", "100"},
         "Error @ f(): there is no stored formula 100.6. Stored formulas are numbered 1 to 100.",
         false},
        {K::CallValueOutOfRange,
         {"40000"},
         "Error @ f(): the value 40000 is out of range. X, Y and Z must lie between -32768 and "
         "32767.",
         false},
        {K::CallsTooDeep,
         {"500"},
         "Error @ f(): stored formulas call one another more than 500 levels deep (does a "
         "formula call itself?). The formula has no answer.",
         false},
        {K::CallsTooMuchWork,
         {"2000000"},
         "Error @ f(): working out this formula takes more work in stored formulas than the "
         "calculator allows (2000000 characters worked on). The formula has no answer.",
         false},
        {K::NoClosingBracket, {}, "Error!\r\nNo \")\"", true},
        {K::UnreadableOperand,
         {},
         "Error during calculation: an operator has no number to work on. Put a factorial that "
         "another operator follows in brackets, as in (3!)! or (5!)^2",
         false},
        {K::InfiniteResult,
         {},
         "Error during calculation: the result is infinite or too large for the calculator",
         false},
        {K::NoRealValue, {}, "Error during calculation: the result has no real value", false},
        {K::FactorialTooLarge,
         {},
         "Error during calculation: factorials beyond 170! are too large for the calculator",
         false},
        {K::DividedByZero, {}, "/ 0 Error", true},
        {K::TextPastLastSlot,
         {file, "100", "101"},
         file + " has text after its line 100 (first on line 101). Only lines 1 to 100 were "
                "loaded; the rest will not be kept when the formulas are next saved.",
         true},
        {K::UnreadableNotReplaced,
         {file, "it is a folder, not a file"},
         "The stored formulas were not saved: " + file +
             " cannot be read (it is a folder, not a "
             "file), and replacing it could lose formulas stored there. The file was left as it "
             "was.",
         false},
        {K::FormulaChangedElsewhere,
         {"3", file},
         "Formula 3 was also changed in " + file +
             " by another window since this one loaded the "
             "formulas. The texts typed here were saved in their place.",
         true},
        {K::FormulasChangedElsewhere,
         {"2, 9", file},
         "Formulas 2, 9 were also changed in " + file +
             " by another window since this one "
             "loaded the formulas. The texts typed here were saved in their place.",
         true},
        {K::NotLoaded,
         {file, "it is a folder, not a file"},
         "The stored formulas could not be loaded from " + file +
             ": it is a folder, not a file. "
             "While it cannot be read, saving the formulas will not replace it.",
         false},
        {K::NotSaved,
         {file, "the disk is full"},
         "The stored formulas could not be saved to " + file +
             ": the disk is full. The file was "
             "left as it was.",
         false},
        {K::SlotHoldsLineBreak,
         {"42", file},
         "The stored formulas were not saved: formula 42 cannot be stored in " + file +
             " because "
             "it holds a line break, and every formula must stay on one line of the file. The file "
             "was left as it was.",
         false},
        {K::SlotOutsideCodePage,
         {"7", file, "U+4E2D"},
         "The stored formulas were not saved: formula 7 cannot be stored in " + file +
             " because "
             "it holds U+4E2D, which the file's code page (Windows-1252) cannot hold. The file was "
             "left as it was.",
         false},
        {K::FormulasTooLongToSave,
         {"2 to 36, 40", file, "64", "671,086"},
         "The stored formulas were not saved: as OK stores them, with every symbol set apart by "
         "spaces, they would take more than the 64 MB that " +
             file +
             " may hold, and the calculator could not read the file back. Formulas too long to "
             "fit: 2 to 36, 40 (every formula of up to 671,086 characters fits). Shorten them and "
             "press OK again. The file was left as it was.",
         false},
        {K::ReadFromEarlierCopy,
         {"\"/opt/q/bin/Quorvane-Formula.dat\"", file},
         "The stored formulas were read from \"/opt/q/bin/Quorvane-Formula.dat\", beside the "
         "program, whose folder you may not write. From now on they are saved to " +
             file + "; the file beside the program is left as it is.",
         true},
        {K::HistoryFormulaNotKept,
         {"100,000"},
         "This formula is not kept in the history: it is longer than 100,000 characters. Longer "
         "formulas are worked out but never kept.",
         true},
        {K::HistoryFileCutShort,
         {"\"/home/u/Quorvane-History.txt\"", "16"},
         "The history file \"/home/u/Quorvane-History.txt\" is larger than 16 MB. Only its newest "
         "entries are read, and the older ones are left out when the history is next written.",
         true},
        {K::HistoryFileUnusable,
         {"\"/home/u/Quorvane-History.txt\"", "it is a folder, not a file"},
         "The history file \"/home/u/Quorvane-History.txt\" cannot be used: it is a folder, not a "
         "file. The calculator goes on without it, and leaves the file as it is.",
         true},
    };
    std::set<FailureKind> seen;
    for (const Case &c : cases) {
        seen.insert(c.kind);
        // A new reporter for each case, so that messages[0] below can only come from this one.
        CodeRecorder reporter;
        // report() hands back the kind it was given, so a caller can show a failure and return it
        // in one statement.
        EXPECT_EQ(engine::report(reporter, c.kind, c.arguments), c.kind);
        ASSERT_EQ(reporter.messages.size(), 1u) << c.text;
        EXPECT_EQ(reporter.messages[0], (RecordingReporter::Message{c.text, c.informationIcon}));
        // No code may be recorded, which shows that the message did not go out as a numbered
        // error.
        EXPECT_TRUE(reporter.codes.empty()) << c.text;
    }
    // The reverse check: an unnumbered row that has a message but no case above fails here.
    // Numbered rows and rows with an empty message are passed over, as the next test deals with
    // examples of those.
    for (const engine::CatalogueEntry &entry : engine::errorCatalogue()) {
        if (entry.number == 0 && !entry.message.empty()) {
            EXPECT_TRUE(seen.contains(entry.kind)) << "no case for " << entry.message;
        }
    }
}

// The numbered errors go out as such, with their code in the text; the kinds that follow a
// message already shown show nothing.
TEST(ErrorCatalogue, NumberedErrorsCarryTheirCodeAndTheSilentKindsShowNothing)
{
    CodeRecorder reporter;
    engine::report(reporter, K::LogOfNonPositive);
    engine::report(reporter, K::FactorialNotNatural);
    // A second, different code on the same reporter shows that the codes come out in the order of
    // the calls and are not mixed up.
    EXPECT_EQ(reporter.codes, (std::vector<int>{3, 7}));
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0],
              (RecordingReporter::Message{"Error during calculation ErrCode #3 Please right click "
                                          "on blank space of the main form for help",
                                          false}));

    // The kind is still returned although nothing is shown, so the caller can pass the failure on
    // in the same way as any other.
    for (FailureKind silent : {K::NothingToWorkOut, K::CallsStopped, K::Aborted}) {
        RecordingReporter quiet;
        EXPECT_EQ(engine::report(quiet, silent), silent);
        EXPECT_TRUE(quiet.messages.empty());
    }
}

// An argument is put in as it is: a user's token that looks like a place for another argument
// stays, and the same place may be named twice.
TEST(ErrorCatalogue, ArgumentsArePutInOnceAndAsTheyAre)
{
    // If the text were searched again after the argument went in, this "%2" would be taken for the
    // place of a second argument, which is not given here. It must come out unchanged.
    EXPECT_EQ(engine::errorMessage(K::MisplacedNumber, {"%2"}),
              "Wrong Format @ %2, must be a symbol before numbers");
    // One argument fills two places in this message, inside the quotation marks and again at the
    // end.
    EXPECT_EQ(engine::errorMessage(K::MisplacedCombinationOrFactorial, {"!"}),
              "Wrong Format @ \"!\", must be a number before !");
}

TEST(ErrorCatalogue, ExplanationsOfCodes)
{
    EXPECT_EQ(engine::explanationOfCode(7),
              "ErrorCode #7 ! function, Negative number or Not a integer");
    // 0 must count as unknown even though the unnumbered rows carry that number, and 8 is the
    // first value past the last code. The number is repeated as given, with its minus sign for -2.
    for (int code : {0, -2, 8, 12345})
        EXPECT_EQ(engine::explanationOfCode(code),
                  "ErrorCode #" + std::to_string(code) + " not in library");
}

} // namespace

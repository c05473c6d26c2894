#include "calculator/table.h"

#include "engine/numbertext.h"
#include "recordingreporter.h"

#include <gtest/gtest.h>

using namespace calculator;

namespace {

using Lines = std::vector<std::string>;

class TableTest : public ::testing::Test
{
protected:
    Table table(const std::string &formula, const std::string &range)
    {
        std::string error;
        const std::optional<TableRange> parsed = parseTableRange(range, error);
        EXPECT_TRUE(parsed) << range << ": " << error;
        return parsed ? tabulate(calc, formula, *parsed) : Table{};
    }

    RecordingReporter reporter;
    Calculator calc{reporter};
};

std::vector<double> points(const std::string &text)
{
    std::string error;
    const std::optional<TableRange> range = parseTableRange(text, error);
    EXPECT_TRUE(range) << text << ": " << error;
    return range ? tablePoints(*range) : std::vector<double>{};
}

} // namespace

TEST_F(TableTest, WritesXTabAnswerPerPoint)
{
    const Table squares = table("X^2", "-2:2:1");
    EXPECT_EQ(squares.lines, (Lines{"-2\t4", "-1\t1", "0\t0", "1\t1", "2\t4"}));
    EXPECT_EQ(squares.summary, "");
    EXPECT_FALSE(squares.anyWithoutAnswer);
    // Y and Z are 0, as in a call that gives only X; small and large X go in as numbers.
    EXPECT_EQ(table("x+y+z+1", "2:2:1").lines, Lines{"2\t3"});
    EXPECT_EQ(table("X*1", "0:1E-05:1E-05").lines, (Lines{"0\t0", "1E-05\t1E-05"}));
    EXPECT_EQ(table("X+0", "1E20:1E20:1").lines, (Lines{"1E+20\t1E+20"}));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(TableTest, PointsWithoutAnAnswerAreEmptyAndSummedUp)
{
    const Table logs = table("LOG X", "-1:1:1");
    EXPECT_EQ(logs.lines, (Lines{"-1\t", "0\t", "1\t0"}));
    EXPECT_TRUE(logs.anyWithoutAnswer);
    EXPECT_EQ(logs.summary.rfind("2 of 3 points have no answer. First message, at X=-1: ", 0), 0u)
        << logs.summary;
    EXPECT_EQ(logs.summary.find('\n'), std::string::npos);
    // 1/0 leaves the answer 0 after its message; that 0 is not an answer.
    const Table reciprocal = table("1/X", "-1:1:1");
    EXPECT_EQ(reciprocal.lines, (Lines{"-1\t-1", "0\t", "1\t1"}));
    EXPECT_EQ(reciprocal.summary, "1 of 3 points has no answer. First message, at X=0: / 0 Error");
    // One point is counted as one.
    EXPECT_EQ(table("1/X", "0:0:1").summary,
              "The point has no answer. First message, at X=0: / 0 Error");
    EXPECT_EQ(table("LOG X", "2:2:1").summary, "");
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(TableTest, SubstitutesXAsAStoredFormulaCallDoes)
{
    calc.store().FormulaSlots[5] = "x*2+y";
    EXPECT_EQ(table("f(5,X)", "-3:1:2").lines, (Lines{"-3\t-6", "-1\t-2", "1\t2"}));
}

TEST_F(TableTest, SaysWhenTheWorkBoundCutPointsShort)
{
    calc.store().FormulaSlots[1] = "f(1,X)";
    const Table endless = table("f(1,X)", "0:1:1");
    EXPECT_EQ(endless.lines, (Lines{"0\t", "1\t"}));
    EXPECT_TRUE(endless.anyWithoutAnswer);
    EXPECT_NE(endless.summary.find("2 points were cut short"), std::string::npos)
        << endless.summary;
}

TEST(TableRange, RefusesWhatIsNotARange)
{
    const char *bad[] = {"",       "1:2",   "1:2:3:4",   "a:2:1",       "0:1:",     "0:1:0",
                         "0:-1:1", "1:0:1", "0:1E400:1", "0:1000000:1", "0:1:1e-7", "0 1 1"};
    for (const char *text : bad) {
        std::string error;
        EXPECT_FALSE(parseTableRange(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(TableRange, StepsFromFromWithoutDriftAndReachesTo)
{
    EXPECT_EQ(points("-2:2:1"), (std::vector<double>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(points("10:0:-4"), (std::vector<double>{10, 6, 2}));
    EXPECT_EQ(points("1:1:5"), (std::vector<double>{1}));
    EXPECT_EQ(points("0:1:0.3"), (std::vector<double>{0, 0.3, 0.6, 0.9}));
    EXPECT_EQ(points("-0.3:0.3:0.1")[3], 0) << "not 5.6E-17";
    const std::vector<double> tenths = points("0:100:0.1");
    ASSERT_EQ(tenths.size(), 1001u);
    EXPECT_EQ(tenths.back(), 100);
    for (std::size_t k = 0; k < tenths.size(); ++k)
        ASSERT_EQ(engine::numberText(tenths[k]), engine::numberText(double(k) / 10)) << k;
    EXPECT_EQ(points("1:1000000:1").size(), kMostTablePoints);
}

// Every X is FROM + k*STEP as a decimal, so no row drifts off the decimal the user asked for,
// a pole or a domain's edge at such a decimal is met, and TO counts only when a point lies
// within a few units of its last digit, however many steps lead there.
TEST_F(TableTest, RowsAreDecimalsFromFrom)
{
    struct Case
    {
        const char *range;
        const char *formula;
        std::size_t rows;
        std::size_t row; // the row checked
        const char *line;
    };
    const Case cases[] = {
        {"-10:10:0.1", "X*10", 201, 101, "0.1\t1"},
        {"-10:10:0.1", "X*10", 201, 200, "10\t100"},
        {"-10:10:0.1", "1/(X-0.1)", 201, 101, "0.1\t"},
        {"-10:10:0.1", "log(X+0.7)", 201, 93, "-0.7\t"},
        {"0:10000.000001:0.1", "X", 100001, 100000, "10000\t10000"},
        {"0:10000.00000000001:0.1", "X", 100001, 100000, "10000\t10000"},
        {"1:0.7:-0.1", "X", 4, 3, "0.7\t0.7"},
        {"100000000000000:100000000000002:1", "X", 3, 2, "100000000000002\t100000000000002"},
    };
    for (const Case &c : cases) {
        const Table rows = table(c.formula, c.range);
        ASSERT_EQ(rows.lines.size(), c.rows) << c.range << " " << c.formula;
        EXPECT_EQ(rows.lines[c.row], c.line) << c.range << " " << c.formula;
    }
    // No row of 'X*10' is off by a digit.
    const Table tens = table("X*10", "-10:10:0.1");
    for (std::size_t k = 0; k < tens.lines.size(); ++k)
        ASSERT_EQ(tens.lines[k], engine::numberText((double(k) - 100) / 10) + "\t" +
                                     engine::numberText(double(k) - 100))
            << k;
    EXPECT_EQ(table("1/(X-0.1)", "-10:10:0.1").summary,
              "1 of 201 points has no answer. First message, at X=0.1: / 0 Error");
    EXPECT_EQ(table("log(X+0.7)", "-10:10:0.1").summary.substr(0, 76),
              "94 of 201 points have no answer. First message, at X=-10: ErrorCode #3 LOG, ");
}

// The window's table says how many rows a range makes, also beyond what it can hold.
TEST(TableRange, CountsThePointsBeyondTheLimit)
{
    EXPECT_EQ(tablePointCount({0, 1e7, 1}), 10'000'001u);
    EXPECT_EQ(tablePointCount({0, 1, 1e-9}), 1'000'000'001u);
    EXPECT_TRUE(tablePoints({0, 1e7, 1}).empty());
    EXPECT_EQ(tableRangeProblem({0, 1e7, 1}),
              "the range holds 10000001 points, more than the 1000000 a table may have");
    EXPECT_EQ(tablePointCount({1, 1.5, 1e-16}), 0u);
    EXPECT_EQ(tableRangeProblem({1, 2, 1e-16}),
              "the step 1E-16 is below 1E-14, the smallest that gives distinct X values here");
    EXPECT_EQ(tablePointCount({5, 5, 1e-300}), 1u);
}

// One check of a range's ends for the plot and the table, the ends named as typed: the plot
// says it as a sentence, the table as the clause the console puts after "--table: ".
TEST(TableRange, EndsTooCloseToTellApartAreRefusedAsThePlotRefusesThem)
{
    const std::string narrow = "the range from 0 to 1E-310 is too narrow: X values closer than "
                               "1E-307 cannot be told apart, as numbers below it keep fewer "
                               "than 15 digits";
    EXPECT_EQ(tableRangeProblem({0, 1e-310, 1e-312, " 0", "1E-310"}), narrow);
    EXPECT_EQ(checkPlotRange(0, 1e-310, "0 ", "1E-310"), asSentence(narrow));
    EXPECT_EQ(tablePointCount({0, 1e-310, 1e-312}), 0u);
    EXPECT_EQ(tablePointCount({1e-310, 0, -1e-312}), 0u);
    EXPECT_EQ(tablePointCount({1e-320, 5e-320, 1e-320}), 0u);
    EXPECT_NE(tableRangeProblem({1e-320, 5e-320, 1e-320}).find("too narrow"), std::string::npos);
    EXPECT_EQ(tableRangeProblem({-1e308, 1e308, 1e306, "-1e308", "1e308"}),
              "the range from -1e308 to 1e308 is too wide: its width is beyond the largest number "
              "the calculator holds (about 1.8E+308)");
    // Ends that are one number are one point, however small.
    EXPECT_EQ(tablePointCount({1e-320, 1e-320, 1}), 1u);
}

// The table says where X's digits read differently, as the plot does; rows keep the reading
// the formula gives.
TEST_F(TableTest, TellsWhereXsDigitsJoinTheTextAroundIt)
{
    const Table squares = table("1-X^2", "-2:2:1");
    EXPECT_EQ(squares.lines, (Lines{"-2\t5", "-1\t2", "0\t1", "1\t0", "2\t-3"}));
    EXPECT_EQ(squares.summary,
              "All 5 points have an answer. At 2 points X's digits join the text around it: at "
              "X=-2, 1-X^2 reads 1--2^2 = 5; with X as one number, (X), it is -3.");
    EXPECT_EQ(table("X^2-2", "-2:2:1").summary, "");
    EXPECT_EQ(table("(x)*2", "-2:2:1").summary, "");
}

// Rows come one by one, and a writer that fails stops the table there.
TEST_F(TableTest, RowsAreWrittenAsTheyAreWorkedOut)
{
    calc.store().FormulaSlots[1] = "x*x";
    Lines seen;
    std::size_t workedOut = 0;
    calc.store().FormulaSlots[2] = "f(1,x)";
    const TableTally tally =
        writeTable(calc, "f(2,X)", {0, 999'999, 1}, [&](const std::string &line) {
            seen.push_back(line);
            workedOut = seen.size();
            return seen.size() < 3;
        });
    EXPECT_EQ(seen, (Lines{"0\t0", "1\t1", "2\t4"}));
    EXPECT_EQ(workedOut, 3u);
    EXPECT_FALSE(tally.anyWithoutAnswer());
    EXPECT_EQ(tally.summary(), "");
}

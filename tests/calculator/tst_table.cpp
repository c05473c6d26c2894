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
    Calculator calc{"not-used.dat", reporter};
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
    EXPECT_EQ(reciprocal.summary, "1 of 3 points have no answer. First message, at X=0: / 0 Error");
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
    EXPECT_EQ(points("0:1:0.3"), (std::vector<double>{0, 0.3, 0.6, 0.8999999999999999}));
    EXPECT_EQ(points("-0.3:0.3:0.1")[3], 0) << "not 5.6E-17";
    const std::vector<double> tenths = points("0:100:0.1");
    ASSERT_EQ(tenths.size(), 1001u);
    EXPECT_EQ(tenths.back(), 100);
    for (std::size_t k = 0; k < tenths.size(); ++k)
        ASSERT_EQ(engine::numberText(tenths[k]), engine::numberText(double(k) / 10)) << k;
    EXPECT_EQ(points("1:1000000:1").size(), kMostTablePoints);
}

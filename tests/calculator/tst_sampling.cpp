#include "calculator/sampling.h"

#include "calculator/decimalgrid.h"
#include "calculator/readingcheck.h"
#include "recordingreporter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace calculator;

namespace {

class SamplingTest : public ::testing::Test
{
protected:
    Curve sample(const std::string &formula, double from, double to, int columns = 200)
    {
        PointEvaluator evaluator(calc, formula, "0", "0");
        CurveRequest request;
        request.from = from;
        request.to = to;
        request.columns = columns;
        return sampleCurve(evaluator, request);
    }

    RecordingReporter reporter;
    Calculator calc{reporter};
};

bool pieceCrosses(const CurvePiece &piece, double pole)
{
    for (std::size_t i = 1; i < piece.size(); ++i)
        if (piece[i - 1].x < pole && piece[i].x > pole)
            return true;
    return false;
}

std::size_t pointsIn(const Curve &curve)
{
    std::size_t count = 0;
    for (const CurvePiece &piece : curve.pieces)
        count += piece.size();
    return count;
}

} // namespace

TEST_F(SamplingTest, NoLineIsDrawnAcrossAPole)
{
    struct Case
    {
        const char *formula;
        double from, to;
        std::vector<double> poles;
    };
    // The decimal grid hits 1 and 90; pi and 90/7 lie between its points.
    const Case cases[] = {{"1/(X-1)", -10, 10, {1}},
                          {"1/(X-1)", -10.05, 10, {1}},
                          {"tan X", -180, 180, {-90, 90}},
                          {"tan X", -181, 179, {-90, 90}},
                          {"1/((X-2)*(X+3))", -5, 5, {-3, 2}},
                          {"1/(X-pi)", -10, 10, {3.14159265358979}},
                          {"tan(X*7)", -20, 20, {-90.0 / 7, 90.0 / 7}}};
    for (const Case &c : cases) {
        const Curve curve = sample(c.formula, c.from, c.to);
        EXPECT_GE(curve.pieces.size(), c.poles.size() + 1) << c.formula << " from " << c.from;
        for (const CurvePiece &piece : curve.pieces)
            for (double pole : c.poles)
                EXPECT_FALSE(pieceCrosses(piece, pole)) << c.formula << " from " << c.from;
        // The spikes beside the poles do not set the scale.
        EXPECT_LT(curve.autoRange.high - curve.autoRange.low, 1000) << c.formula;
    }
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(SamplingTest, ASmoothCurveIsOnePieceCrossingZeroWhereItShould)
{
    const Curve curve = sample("X^2-2", -10, 10);
    ASSERT_EQ(curve.pieces.size(), 1u);
    EXPECT_EQ(curve.tally.points, 201u);
    EXPECT_EQ(curve.tally.withoutAnswer, 0u);
    EXPECT_EQ(curveSummary(curve), "All 201 points have an answer.");
    std::vector<double> crossings;
    const CurvePiece &piece = curve.pieces.front();
    for (std::size_t i = 1; i < piece.size(); ++i)
        if ((piece[i - 1].y < 0) != (piece[i].y < 0)) {
            const CurvePoint &a = piece[i - 1], &b = piece[i];
            crossings.push_back(a.x - a.y * (b.x - a.x) / (b.y - a.y));
        }
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(crossings[0], -std::sqrt(2.0), 0.01);
    EXPECT_NEAR(crossings[1], std::sqrt(2.0), 0.01);
    EXPECT_LE(curve.autoRange.low, -2);
    EXPECT_GE(curve.autoRange.high, 98);
}

// LOG X has no value for X <= 0: no point is drawn there, and the line under the plot says
// how many points have none and why, with the X of the first message.
TEST_F(SamplingTest, ARegionWithoutAnswersIsLeftOutAndSummed)
{
    const Curve curve = sample("LOG X", -10, 10);
    EXPECT_EQ(curve.tally.withoutAnswer, 101u);
    ASSERT_FALSE(curve.pieces.empty());
    for (const CurvePiece &piece : curve.pieces)
        for (const CurvePoint &point : piece)
            EXPECT_GT(point.x, 0);
    EXPECT_LT(curve.pieces.front().front().x, 0.1) << "the edge of the gap is looked for";
    EXPECT_EQ(curve.tally.firstMessageX, -10);
    const std::string summary = curveSummary(curve);
    EXPECT_EQ(summary.rfind("101 of 201 points have no answer. First message, at X=-10: ", 0), 0u)
        << summary;
    // The code and what it means: the message's pointer to the main window's help cannot be
    // followed while the plot is open.
    EXPECT_NE(summary.find("ErrorCode #3 LOG, negative number"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("right click"), std::string::npos) << summary;
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(SamplingTest, AFormulaWithoutXIsAFlatLine)
{
    const Curve curve = sample("5", -3, 7, 10);
    ASSERT_EQ(curve.pieces.size(), 1u);
    EXPECT_EQ(pointsIn(curve), 11u);
    for (const CurvePoint &point : curve.pieces.front())
        EXPECT_EQ(point.y, 5);
    EXPECT_LT(curve.autoRange.low, 5);
    EXPECT_GT(curve.autoRange.high, 5);
}

TEST_F(SamplingTest, AnEmptyOrBackwardRangeGivesNoCurve)
{
    EXPECT_TRUE(sample("X", 1, 1).pieces.empty());
    EXPECT_TRUE(sample("X", 2, 1).pieces.empty());
    EXPECT_TRUE(sample("X", 0, 1, 0).pieces.empty());
}

// Y and Z go in as the editor's Test puts them, and the answer 0 that 1/0 leaves after its
// message is no answer.
TEST_F(SamplingTest, APointHasAnAnswerOnlyWithoutMessages)
{
    calc.setAns("7");
    PointEvaluator trial(calc, "X+Y*Z+ans", "2", "3");
    EXPECT_EQ(trial.at(1).value, 14);
    EXPECT_EQ(trial.at(-1).answer, "12");
    EXPECT_EQ(trial.at(0.5).value, 13.5);
    PointEvaluator prompts(calc, "X+Y", "Y=", "Z=");
    const PointValue refused = prompts.at(1);
    EXPECT_FALSE(refused.value);
    EXPECT_FALSE(refused.message.empty());
    PointEvaluator division(calc, "1/X", "0", "0");
    const PointValue byZero = division.at(0);
    EXPECT_FALSE(byZero.value);
    EXPECT_EQ(byZero.answer, "");
    EXPECT_EQ(byZero.message, "/ 0 Error");
    PointEvaluator empty(calc, "", "0", "0");
    EXPECT_FALSE(empty.at(1).value);
    EXPECT_EQ(calc.ans(), "7");
    EXPECT_TRUE(reporter.messages.empty());
}

TEST(VariableText, GoesInAsOneNumberTheEngineReads)
{
    EXPECT_EQ(variableText(-3), "-3");
    EXPECT_EQ(variableText(2.5), "2.5");
    EXPECT_EQ(variableText(1e-05), "0.00001");
    EXPECT_EQ(variableText(1e20), "1E20");
    RecordingReporter reporter;
    Calculator calc{reporter};
    PointEvaluator square(calc, "X^2", "0", "0");
    EXPECT_EQ(square.at(1e-05).answer, "1E-10");
    EXPECT_EQ(square.at(-3).answer, "9");
    EXPECT_EQ(square.at(1e20).answer, "1E+40");
}

TEST(AutomaticRange, FollowsTheBulkAndLeavesOutSpikes)
{
    std::vector<double> values;
    for (int i = -50; i <= 50; ++i)
        values.push_back(i);
    values.push_back(-2.6e15);
    values.push_back(1e12);
    const ValueRange range = automaticRange(values);
    EXPECT_LE(range.low, -50);
    EXPECT_GE(range.high, 50);
    EXPECT_GT(range.low, -200);
    EXPECT_LT(range.high, 200);
    EXPECT_EQ(automaticRange({}).low, -1);
    EXPECT_EQ(automaticRange({}).high, 1);
}

// Answers up to the largest number: the margins would take the ends, or the height, past it.
TEST(AutomaticRange, StaysWithinTheDoubleRange)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    const std::vector<std::vector<double>> cases = {
        {0, 4e307, 8e307, 1.2e308, 1.7956e308}, // X^2 from 0 to 1.34E+154
        {-2, 1e307, 1e308, 1.79e308},           // X*2 from -1 to 1E+308
        {-1.7e308, -1e308, 0, 1e308, 1.7e308},  // taller than the largest number
        {kLargest, kLargest, kLargest},         // flat at the top
        {-kLargest, -kLargest},
    };
    for (const std::vector<double> &values : cases) {
        const ValueRange range = automaticRange(values);
        EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high)) << values.back();
        EXPECT_TRUE(std::isfinite(range.high - range.low)) << values.back();
        EXPECT_LT(range.low, range.high) << values.back();
    }
    EXPECT_GE(automaticRange(cases[0]).high, 1.7956e308);
}

// The grid's X values are the decimals a user types, so a pole or the edge of a domain at
// 0.1 or -0.7 is met exactly, whatever the width in columns.
TEST_F(SamplingTest, TheGridHitsTypedDecimals)
{
    struct Case
    {
        const char *formula;
        double from, to;
        int columns;
        double at;
        const char *summary;
    };
    const Case cases[] = {
        {"1/(X-0.1)", -10, 10, 1000, 0.1,
         "1 of 1001 points has no answer. First message, at X=0.1: / 0 Error"},
        {"1/(X-0.1)", -10, 10, 873, 0.1,
         "1 of 1001 points has no answer. First message, at X=0.1: / 0 Error"},
        {"log(X+0.7)", -1, 1, 333, -0.7,
         "61 of 401 points have no answer. First message, at X=-1: ErrorCode #3 LOG, negative "
         "number"},
        {"1/(X+0.7)", -3.0000000000000004, 2.9999999999999996, 600, -0.7,
         "1 of 601 points has no answer. First message, at X=-0.7: / 0 Error"},
    };
    for (const Case &c : cases) {
        const Curve curve = sample(c.formula, c.from, c.to, c.columns);
        EXPECT_EQ(curveSummary(curve), c.summary) << c.formula << " over " << c.columns;
        for (const CurvePiece &piece : curve.pieces)
            for (const CurvePoint &point : piece)
                EXPECT_NE(point.x, c.at) << c.formula << ": no answer at " << c.at;
    }
}

TEST(PlotGrid, StepsOfOneTwoOrFiveAtOrBelowAColumn)
{
    struct Case
    {
        double from, to;
        int columns;
        double first, step, last;
    };
    const Case cases[] = {{-10, 10, 1000, -10, 0.02, 10},
                          {-360, 360, 1000, -360, 0.5, 360},
                          {0.05, 1, 10, 0.05, 0.05, 1},
                          {-1.234, 5.678, 500, -1.23, 0.01, 5.67},
                          {1e15, 1e15 + 1000, 100, 1e15, 10, 1e15 + 1000},
                          {1, 1.0000000000001, 1000, 1, 1e-14, 1.0000000000001}};
    for (const Case &c : cases) {
        const DecimalGrid grid = plotGrid(c.from, c.to, c.columns);
        ASSERT_GE(grid.count, 2u) << c.from;
        EXPECT_EQ(grid.at(0), c.first) << c.from;
        EXPECT_EQ(decimalValue(grid.step, grid.exponent), c.step) << c.from;
        EXPECT_EQ(grid.at(grid.count - 1), c.last) << c.from;
        // At least one point per column, unless X would repeat itself.
        if (c.step > 1e-14) {
            EXPECT_GE(grid.count, std::size_t(c.columns)) << c.from;
        }
    }
}

TEST(PlotRange, RefusesWhatCannotBePlotted)
{
    struct Case
    {
        double from, to;
        const char *problem; // empty: the range can be plotted
    };
    const Case cases[] = {
        {-1e308, 1e308,
         "The range from -1E+308 to 1E+308 is too wide: its width is beyond the largest number "
         "the calculator holds (about 1.8E+308)."},
        {0, 1e-320,
         "The range from 0 to 9.99988867182683E-321 is too narrow: X values closer than 1E-307 "
         "cannot be told apart, as numbers below it keep fewer than 15 digits."},
        {1, 1 + 1e-15,
         "The range from 1 to 1 is too narrow: X values closer than 1E-14 are written alike, so "
         "they cannot be told apart."},
        {2, 2, "To must be greater than From."},
        {3, -3, "To must be greater than From."},
        {-INFINITY, 0, "From and To must be finite numbers."},
        {-1e307, 1e307, ""},
        {0, 1e-300, ""},
        {1, 1 + 1e-13, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(checkPlotRange(c.from, c.to).value_or(""), c.problem) << c.from << " " << c.to;
}

// Every range the check lets through samples to finite points; a refused one to none, with
// the reason as the summary.
TEST_F(SamplingTest, NeverANaNPoint)
{
    for (const auto &[from, to] : {std::pair{-1e307, 1e307}, {0.0, 1e-300}, {1.0, 1 + 1e-13}}) {
        const Curve curve = sample("X*2", from, to, 500);
        ASSERT_FALSE(curve.pieces.empty()) << from << " " << to;
        for (const CurvePiece &piece : curve.pieces)
            for (const CurvePoint &point : piece) {
                ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << from << " " << to;
                ASSERT_TRUE(point.x >= from && point.x <= to) << point.x;
            }
    }
    const Curve refused = sample("X", -1e308, 1e308);
    EXPECT_TRUE(refused.pieces.empty());
    EXPECT_EQ(refused.evaluations, 0u);
    EXPECT_EQ(curveSummary(refused), *checkPlotRange(-1e308, 1e308));
}

// X goes in as its digits; where that reads differently from X as one number, the summary
// says so once, with the first such X and both readings.
TEST_F(SamplingTest, TellsWhereXsDigitsJoinTheTextAroundIt)
{
    struct Case
    {
        const char *formula;
        double from, to;
        int columns;
        const char *summary;
    };
    const Case cases[] = {
        {"1-X^2", -2, 2, 4,
         "All 5 points have an answer. At 2 points X's digits join the text around it: at X=-2, "
         "1-X^2 reads 1--2^2 = 5; with X as one number, (X), it is -3."},
        {"2X", 3, 4, 1,
         "All 2 points have an answer. At 2 points X's digits join the text around it: at X=3, "
         "2X reads 23 = 23; with X as one number, (X), it is refused: Wrong Format @ \"(\", must "
         "be a symbol before open bracket."},
        {"sin X", -20, -10, 1,
         "1 of 2 points has no answer. First message, at X=-10: Wrong Format @ sin-10, must be "
         "a symbol before numbers. At 1 point X's digits join the text around it: at X=-10, sin "
         "X reads sin -10: Wrong Format @ sin-10, must be a symbol before numbers; with X as one "
         "number, (X), it is -0.17364817766693."},
        {"sin X", -2, 0, 2,
         "1 of 3 points has no answer. At 1 point X's digits join the text around it: at X=-1, "
         "sin X reads sin -1, which gives no number; with X as one number, (X), it is "
         "-0.0174524064372835."},
        {"X^2-2", -10, 10, 200, "All 201 points have an answer."},
        {"5-X", -10, 10, 200, "All 201 points have an answer."},
        {"tan(X)", -80, 80, 160, "All 161 points have an answer."},
        {"f(1, X )", -10, 10, 20, "All 21 points have an answer."},
    };
    calc.store().FormulaSlots[1] = "x*3";
    for (const Case &c : cases)
        EXPECT_EQ(curveSummary(sample(c.formula, c.from, c.to, c.columns)), c.summary) << c.formula;
    // The misread points are drawn as the formula reads them.
    const Curve curve = sample("1-X^2", -2, 2, 4);
    ASSERT_FALSE(curve.pieces.empty());
    EXPECT_EQ(curve.pieces.front().front().y, 5);
    EXPECT_TRUE(reporter.messages.empty());
}

// The second reading is worked out only where it may differ: not where every X stands
// alone, nor for X >= 0 where every X sits between operators outside a call.
TEST_F(SamplingTest, XIsReadTwiceOnlyWhereTheReadingsMayDiffer)
{
    struct Case
    {
        const char *formula;
        bool negative, positive; // read twice at X = -1, at X = 1 and 0
    };
    const Case cases[] = {{"tan(X)", false, false},
                          {"f(1,X)", false, false},
                          {"X", false, false},
                          {"(x)+f(2, X ,3)", false, false},
                          {"X+1", true, false},
                          {"1-X^2", true, false},
                          {"sin(X*2)/ X!", true, false},
                          {"2X", true, true},
                          {"X2", true, true},
                          {"Xpi", true, true},
                          {"sin X", true, false},
                          {"SIN X", true, false}, // whatever the locale cases "I" to
                          {"2^sin X", true, false},
                          {"asin X", true, true},
                          {"f(1,X+1)", true, true}};
    for (const Case &c : cases) {
        const PointEvaluator evaluator(calc, c.formula, "0", "0");
        EXPECT_EQ(evaluator.checksReadingAt(-1), c.negative) << c.formula;
        EXPECT_EQ(evaluator.checksReadingAt(1), c.positive) << c.formula;
        EXPECT_EQ(evaluator.checksReadingAt(0), c.positive) << c.formula;
    }
}

// What the skipped second reading rests on: with X >= 0 between operators, (X) never gives
// another answer, nor an answer where X's digits give a message.
TEST_F(SamplingTest, UnsignedXBetweenOperatorsReadsAsOneNumber)
{
    const char *formulas[] = {"X+1",  "1-X^2",     "sin(X*2)/ X!", "X^X",   "2^X!",
                              "-X",   "--X^2",     "1/X",          "X!!",   "(X+1)*(X-1)",
                              "2^-X", "tan(90*X)", "log(X)^X",     "X*1E3", "(1-X)^(X/2)"};
    for (const char *formula : formulas) {
        ASSERT_TRUE(unsignedXReadsAlike(formula)) << formula;
        PointEvaluator asRead(calc, formula, "0", "0");
        PointEvaluator asOneNumber(calc, withXAsOneNumber(formula), "0", "0");
        for (double x : {0.0, 0.5, 1.0, 3.0, 170.0, 1e-5, 1e20}) {
            const PointValue a = asRead.at(x), b = asOneNumber.at(x);
            if (b.value) {
                EXPECT_EQ(a.answer, b.answer) << formula << " at " << x << ": " << a.message;
            }
        }
    }
}

namespace {

// How many points lie in [from, to).
std::size_t pointsBetween(const Curve &curve, double from, double to)
{
    std::size_t count = 0;
    for (const CurvePiece &piece : curve.pieces)
        for (const CurvePoint &point : piece)
            count += point.x >= from && point.x < to;
    return count;
}

} // namespace

// The refinement goes where the curve is worst, over the whole width: a fast oscillation
// gets as many points at the right end as at the left, and is never cut for lack of them.
TEST_F(SamplingTest, RefinementDoesNotDependOnTheViewsEdge)
{
    const Curve curve = sample("sin(X*3000)", -10, 10, 1000);
    const double left = double(pointsBetween(curve, -10, -5));
    const double right = double(pointsBetween(curve, 5, 10));
    EXPECT_GT(left, 2000);
    EXPECT_NEAR(right / left, 1, 0.1) << left << " left, " << right << " right";
    EXPECT_EQ(curve.pieces.size(), 1u);
}

// f(1,X) with slot 1 x is X rounded to a whole number: a staircase. Its risers are drawn,
// upright, at every zoom; a pole is cut at every zoom.
TEST_F(SamplingTest, AStaircaseKeepsItsRisersAtEveryZoom)
{
    calc.store().FormulaSlots[1] = "x";
    for (const auto &[from, to] : {std::pair{-10.0, 10.0}, {-3.0, 3.0}, {-0.7, 0.8}}) {
        const Curve curve = sample("f(1,X)", from, to, 800);
        ASSERT_EQ(curve.pieces.size(), 1u) << from;
        const CurvePiece &piece = curve.pieces.front();
        const double column = (to - from) / 800;
        std::size_t risers = 0;
        for (std::size_t i = 1; i < piece.size(); ++i)
            if (piece[i].y != piece[i - 1].y) {
                EXPECT_LT(piece[i].x - piece[i - 1].x, column / 1000)
                    << from << " at " << piece[i].x;
                EXPECT_EQ(std::abs(piece[i].y - piece[i - 1].y), 1);
                ++risers;
            }
        EXPECT_EQ(risers, std::size_t(std::round(to) - std::round(from))) << from;
    }
    for (const auto &[from, to] : {std::pair{-10.0, 10.0}, {-1.0, 7.0}, {3.1, 3.2}}) {
        const Curve curve = sample("1/(X-pi)", from, to, 800);
        ASSERT_EQ(curve.pieces.size(), 2u) << from;
        EXPECT_LT(curve.pieces[0].back().x, 3.14159265358979) << from;
        EXPECT_GT(curve.pieces[1].front().x, 3.14159265358979) << from;
    }
}

// Cancel stops the sampling at once and keeps what was worked out; progress counts up to the
// total it announces.
TEST_F(SamplingTest, CancelStopsAndKeepsWhatWasDone)
{
    std::atomic<bool> cancel = false;
    std::size_t told = 0, total = 0;
    PointEvaluator evaluator(calc, "X^3-X", "0", "0");
    CurveRequest request;
    request.cancel = &cancel;
    request.progress = [&](std::size_t done, std::size_t expected) {
        told = done;
        total = expected;
        if (done == 50)
            cancel = true;
    };
    const Curve cancelled = sampleCurve(evaluator, request);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.evaluations, 50u);
    EXPECT_EQ(told, 50u);
    EXPECT_GE(total, 2002u);
    ASSERT_EQ(cancelled.pieces.size(), 1u);
    EXPECT_EQ(cancelled.pieces.front().front().x, -10);
    cancel = false;
    request.progress = [&](std::size_t done, std::size_t expected) {
        told = done;
        total = expected;
    };
    const Curve whole = sampleCurve(evaluator, request);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(told, whole.evaluations);
    EXPECT_LE(whole.evaluations, total);
}

// The automatic range holds every answer of the grid, at the ends and beside a gap as well;
// only the spikes beside a pole, which grow without bound, follow the bulk instead.
TEST_F(SamplingTest, TheAutomaticRangeHoldsEveryAnswerButAPolesSpike)
{
    struct Case
    {
        const char *formula;
        double from, to;
        double holdsLow, holdsHigh; // the range reaches at least these
        double under;               // and its height stays below this
    };
    const Case cases[] = {
        {"X^20", -10, 10, 0, 1e20, 1.2e20},
        {"LOG X", -1, 10, -2, 1, 4},
        {"X^3", -10, 10, -1000, 1000, 2400},
        {"1/(X^2+0.01)", -10, 10, 0, 100, 120}, // a tall peak, no pole
        {"tan X", -180, 180, -10, 10, 1000},
        {"1/(X-1)", -10, 10, -1, 1, 1000},
        {"1/(X-1)^2", -10, 10, 0, 1, 1000},
        {"1/X", 0, 10, 0.1, 1, 1000}, // a pole at the range's end
    };
    for (const Case &c : cases) {
        const Curve curve = sample(c.formula, c.from, c.to, 1000);
        EXPECT_LE(curve.autoRange.low, c.holdsLow) << c.formula;
        EXPECT_GE(curve.autoRange.high, c.holdsHigh) << c.formula;
        EXPECT_LT(curve.autoRange.high - curve.autoRange.low, c.under) << c.formula;
    }
}

// Where a single X of the grid has no answer and the curve runs on through it, the curve is
// broken there and a hole is kept at the value it runs through; a pole or the edge of a gap is
// no hole.
TEST_F(SamplingTest, AHoleIsFoundWhereTheCurveRunsOnThroughAMissingPoint)
{
    struct Case
    {
        const char *formula;
        double from, to;
        std::vector<CurvePoint> holes;
    };
    const Case cases[] = {
        {"(X^2-1)/(X-1)", -10, 10, {{1, 2}}},
        {"(X^2-1)/(X-1)", 0.99, 1.01, {{1, 2}}},
        {"(X^2-1)/(X-1)", -100, 100, {{1, 2}}},
        {"X/X", -3, 3, {{0, 1}}},
        {"1/(X-1)", -10, 10, {}},
        {"1/(X-1)^2", -10, 10, {}},
        {"LOG X", -10, 10, {}},
        {"X^2", -10, 10, {}},
    };
    for (const Case &c : cases) {
        const Curve curve = sample(c.formula, c.from, c.to, 1000);
        ASSERT_EQ(curve.holes.size(), c.holes.size()) << c.formula << " from " << c.from;
        for (std::size_t i = 0; i < c.holes.size(); ++i) {
            EXPECT_EQ(curve.holes[i].x, c.holes[i].x) << c.formula;
            EXPECT_NEAR(curve.holes[i].y, c.holes[i].y, 1e-6) << c.formula;
            for (const CurvePiece &piece : curve.pieces)
                EXPECT_FALSE(pieceCrosses(piece, c.holes[i].x)) << c.formula;
        }
    }
}

namespace {

// Four evaluators, each on a calculator of its own, the tasks of a batch taken in an order of
// their own (the last first), as threads would finish them; slow: each task waits a
// millisecond first, as a slow formula's point would, so that the refinement goes in batches.
class ScrambledWorkers : public Workers
{
public:
    ScrambledWorkers(const std::string &formula, bool slow) : m_slow(slow)
    {
        for (int i = 0; i < 4; ++i) {
            m_calculators.push_back(std::make_unique<Calculator>(m_reporter));
            m_evaluators.push_back(
                std::make_unique<PointEvaluator>(*m_calculators.back(), formula, "0", "0"));
        }
    }
    std::size_t count() const override { return m_evaluators.size(); }
    // One task at a time, so at most `most` of them, each on the next evaluator in turn.
    void share(std::size_t tasks, std::size_t,
               const std::function<void(std::size_t, PointEvaluator &)> &work) override
    {
        for (std::size_t i = 0; i < tasks; ++i) {
            if (m_slow)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            work(tasks - 1 - i, *m_evaluators[m_next++ % m_evaluators.size()]);
        }
    }

private:
    bool m_slow;
    std::size_t m_next = 0;
    RecordingReporter m_reporter;
    std::vector<std::unique_ptr<Calculator>> m_calculators;
    std::vector<std::unique_ptr<PointEvaluator>> m_evaluators;
};

} // namespace

// However the points are spread over workers and in whatever order they come back, the curve
// is the one a single evaluator draws; a slow formula's refinement in batches still cuts every
// pole and keeps every riser.
TEST_F(SamplingTest, TheCurveIsTheSameHoweverTheWorkIsSpread)
{
    // Quick and slow work are refined differently, and which a formula is comes from timing
    // it: under load a quick formula may be timed slow in one run and not the other, so the two
    // are compared once both were timed alike.
    const auto timedSlow = [](const Curve &curve) {
        return curve.secondsPerPoint > kSpreadPointSeconds;
    };
    for (const char *formula : {"tan(X)", "tan X", "LOG X", "1-X^2", "(X^2-1)/(X-1)"}) {
        Curve alone, spread;
        std::unique_ptr<CurveSketch> sketch;
        for (int attempt = 0; attempt < 10; ++attempt) {
            alone = sample(formula, -180, 180, 200);
            ScrambledWorkers workers(formula, false);
            CurveRequest request;
            request.from = -180;
            request.to = 180;
            request.columns = 200;
            sketch = std::make_unique<CurveSketch>();
            request.sketch = sketch.get();
            spread = sampleCurve(workers, request);
            if (!timedSlow(alone) && !timedSlow(spread))
                break;
        }
        ASSERT_FALSE(timedSlow(alone) || timedSlow(spread)) << formula << " was timed slow";
        EXPECT_EQ(curveSummary(spread), curveSummary(alone)) << formula;
        ASSERT_EQ(spread.pieces.size(), alone.pieces.size()) << formula;
        for (std::size_t i = 0; i < spread.pieces.size(); ++i)
            EXPECT_EQ(spread.pieces[i].size(), alone.pieces[i].size()) << formula;
        ASSERT_EQ(spread.answers.size(), alone.answers.size()) << formula;
        for (std::size_t i = 0; i < spread.answers.size(); ++i) {
            EXPECT_EQ(spread.answers[i].x, alone.answers[i].x) << formula;
            EXPECT_EQ(spread.answers[i].point.answer, alone.answers[i].point.answer) << formula;
        }
        // Quick work takes no lock for a sketch no one would see.
        EXPECT_EQ(sketch->version(), 0u) << formula;
    }
    ScrambledWorkers slow("tan(X)", true);
    CurveRequest request;
    request.from = -180;
    request.to = 180;
    request.columns = 500;
    CurveSketch sketch;
    request.sketch = &sketch;
    const Curve batched = sampleCurve(slow, request);
    EXPECT_EQ(batched.pieces.size(), 3u);
    for (const CurvePiece &piece : batched.pieces)
        for (double pole : {-90.0, 90.0})
            EXPECT_FALSE(pieceCrosses(piece, pole));
    // Slow work puts every point into the sketch as it comes.
    std::size_t sketched = 0;
    for (const CurvePiece &piece : sketch.pieces({-1e300, 1e300}))
        sketched += piece.size();
    EXPECT_EQ(sketched, pointsIn(batched));
}

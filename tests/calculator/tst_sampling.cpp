#include "calculator/sampling.h"

#include "recordingreporter.h"

#include <gtest/gtest.h>

#include <cmath>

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
    Calculator calc{"not-used.dat", reporter};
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
    // The grid hits 1 and 90 exactly in some cases and misses them in others.
    const Case cases[] = {{"1/(X-1)", -10, 10, {1}},
                          {"1/(X-1)", -10.05, 10, {1}},
                          {"tan X", -180, 180, {-90, 90}},
                          {"tan X", -181, 179, {-90, 90}},
                          {"1/((X-2)*(X+3))", -5, 5, {-3, 2}}};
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
    EXPECT_NE(summary.find("ErrCode #3"), std::string::npos) << summary;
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
    Calculator calc{"not-used.dat", reporter};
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

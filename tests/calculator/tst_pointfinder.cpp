#include "calculator/decimalgrid.h"
#include "calculator/pointfinder.h"
#include "engine/numbertext.h"

#include "recordingreporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace calculator;

namespace {

class PointFinderTest : public ::testing::Test
{
protected:
    std::vector<std::string> linesOf(const FoundPoints &found)
    {
        std::vector<std::string> lines;
        for (const FoundPoint &point : found.points)
            lines.push_back(pointLine(point));
        return lines;
    }

    // The points of formula on a grid of the given X values, refined as the plot's would be.
    FoundPoints onGrid(const std::string &formula, const std::vector<double> &xs,
                       const PointSearch &search = {})
    {
        PointEvaluator evaluator(calc, formula, "0", "0");
        return findPoints(evaluator, tableRows(evaluator, xs), search);
    }

    RecordingReporter reporter;
    Calculator calc{reporter};
};

// The significant digits of x as the calculator writes it.
std::size_t refinementDigits(double x)
{
    std::string text = engine::numberText(x);
    text = text.substr(0, text.find('E'));
    std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
    text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
    text.erase(text.find_last_not_of('0') + 1);
    return text.size();
}

// from + k * step, as plain binary sums: grids that miss the decimals a user types.
std::vector<double> evenGrid(double from, double step, int count)
{
    std::vector<double> xs;
    for (int k = 0; k < count; ++k)
        xs.push_back(from + k * step);
    return xs;
}

} // namespace

// Each X and answer as the calculator writes it: the last digit right, not roughly right.
TEST_F(PointFinderTest, FindsEachKindOfPointExactly)
{
    struct Case
    {
        const char *formula;
        double from, to;
        std::vector<std::string> lines;
        bool anyWithoutAnswer;
    };
    const std::string log3 =
        "Error during calculation ErrCode #3 Please right click on blank space of the main "
        "form for help";
    const std::string code1 =
        "Error during calculation ErrCode #1 Please right click on blank space of the main "
        "form for help";
    const Case cases[] = {
        {"X^2-2",
         -10,
         10,
         {"zero\t-1.4142135623731\t1.02140518265514E-14", "minimum\t0\t-2",
          "zero\t1.4142135623731\t1.02140518265514E-14"},
         false},
        // The last zero is 1.532088886237956...: its two neighbouring texts alone do not tell.
        {"X^3-3*X+1",
         -10,
         10,
         {"zero\t-1.87938524157182\t-1.99840144432528E-14", "maximum\t-1\t3",
          "zero\t0.347296355333861\t1.99840144432528E-15", "minimum\t1\t-1",
          "zero\t1.53208888623796\t1.99840144432528E-14"},
         false},
        {"1/(X-1)", -10, 10, {"pole\t1\t/ 0 Error"}, true},
        {"LOG X", -10, 10, {"gap\t-10\t0\t" + log3, "zero\t1\t0"}, true},
        {"LOG(X^2)", -10, 10, {"zero\t-1\t0", "pole\t0\t" + log3, "zero\t1\t0"}, true},
        {"(X^2-1)/(X-1)", -10, 10, {"zero\t-1\t0", "gap\t1\t1\t/ 0 Error"}, true},
        // The gap's edge to the calculator's last digit.
        {"sqrt(X-0.3)",
         -1,
         1,
         {"gap\t-1\t0.299999999999999\tError during calculation ErrCode #4 Please right click "
          "on blank space of the main form for help",
          "zero\t0.3\t0"},
         true},
        // Zeros within the calculator's degree factor; tan 90 is a number, not a message.
        {"tan(X)",
         -360,
         360,
         {"zero\t-360\t-1.53142747957078E-15", "pole\t-270\t1.41948389303695E+15",
          "zero\t-180\t-7.6571373978539E-16", "pole\t-90\t2.61194216073562E+15", "zero\t0\t0",
          "pole\t90\t-2.61194216073562E+15", "zero\t180\t7.6571373978539E-16",
          "pole\t270\t-1.41948389303695E+15", "zero\t360\t1.53142747957078E-15"},
         false},
        // Touching zeros: on the grid and between its points.
        {"X^2", -10, 10, {"zero\t0\t0", "minimum\t0\t0"}, false},
        {"(X-0.013)^2", -10, 10, {"zero\t0.013\t0", "minimum\t0.013\t0"}, false},
        {"sin(X*20)*X^2/10+X",
         -10,
         10,
         {"minimum\t-7.542917\t-10.3135651535487", "zero\t0\t0",
          "maximum\t7.542917\t10.3135651535487"},
         false},
        {"5", -10, 10, {}, false},
        // Poles between grid points, odd and even; 3*X-1 is 0 at two X texts beside 1/3. A
        // tall peak that levels off is no pole.
        {"1/(3*X-1)", -1, 1, {"pole\t0.333333333333334\t/ 0 Error"}, true},
        {"1/(3*X-1)^2", -1, 1, {"pole\t0.333333333333334\t/ 0 Error"}, true},
        {"1/(X^2+0.0000000001)", -1, 1, {"maximum\t0\t10000000000"}, false},
        // -2 at X = 0 is 0 at the scale of answers up to 1E+40, but the zero lies beside it.
        {"X^2-2", 0, 1e20, {"zero\t1.4142135623731\t1.02140518265514E-14"}, false},
        // Narrower than the calculator's digits of X: its steps are no jumps.
        {"X", 1, 1.000000000001, {}, false},
        // Two zeros between grid points: the turn between has the other sign.
        {"(X-0.5001)*(X-0.5004)",
         -2,
         2,
         {"zero\t0.5001\t0", "minimum\t0.50025\t-2.24999999999949E-08", "zero\t0.5004\t0"},
         false},
        {"(X-0.5)*(X-0.5003)",
         -2,
         2,
         {"zero\t0.5\t0", "minimum\t0.50015\t-2.24999999999949E-08", "zero\t0.5003\t0"},
         false},
        {"(X-0.1)*(X-0.10001)",
         -1,
         1,
         {"zero\t0.1\t0", "minimum\t0.100005\t-2.49999999999806E-11", "zero\t0.10001\t0"},
         false},
        // The calculator's degrees put the poles a little past 90, 180 and 270, where the
        // answers change sign; beside them the curve runs on steeply, with no jump. At 90
        // itself sec has no answer, and the pole is beside that gap.
        {"sec(X)",
         0,
         360,
         {"gap\t90\t90\t" + code1, "pole\t90.00000010284\t1.63312393531954E+16", "maximum\t180\t-1",
          "pole\t270.00000030852\t-932944223816796"},
         true},
        {"csc(X)",
         -90,
         400,
         {"pole\t0\t" + code1, "minimum\t90\t1", "pole\t180.00000020568\t8.16561967659768E+15",
          "maximum\t270\t-1", "pole\t360.00000041136\t-4.08280983829884E+15"},
         true},
        {"cot(X)",
         -100,
         200,
         {"zero\t-90.00000010284\t-6.12323399573677E-17", "pole\t0\t" + code1,
          "zero\t90.00000010284\t6.12323399573677E-17",
          "pole\t180.00000020568\t-8.16561967659768E+15"},
         true},
        // A gap narrower than the grid's step, and the zero where the answers end.
        {"sqrt((X-0.0011)^2-0.00000001)",
         -1,
         1,
         {"zero\t0.001\t0",
          "gap\t0.00100000000000001\t0.0012\tError during calculation ErrCode #4 Please right "
          "click on blank space of the main form for help"},
         true},
        // Answers far from 0 are no zeros, at any scale of the curve.
        {"X", 0, 1e-300, {"zero\t0\t0"}, false},
    };
    for (const Case &c : cases) {
        const FoundPoints found = findPoints(calc, c.formula, c.from, c.to);
        EXPECT_EQ(linesOf(found), c.lines) << c.formula;
        EXPECT_EQ(found.anyWithoutAnswer, c.anyWithoutAnswer) << c.formula;
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// f(1,X) rounds X to a whole number: risers at the halves (rounded to the even neighbour),
// and the one flat stretch at 0 is one zero.
TEST_F(PointFinderTest, AStaircaseHasJumpsAndOneZero)
{
    calc.store().FormulaSlots[1] = "x";
    const FoundPoints found = findPoints(calc, "f(1,X)", -10, 10);
    std::vector<std::string> expected;
    for (int k = -10; k < 10; ++k) {
        const double riser = k + 0.5;
        const int evenSide = std::lround(riser / 2) * 2 == int(std::floor(riser)) ? k : k + 1;
        expected.push_back("jump\t" + engine::numberText(riser) + "\t" + std::to_string(evenSide));
        if (k == -1)
            expected.push_back("zero\t0\t0");
    }
    EXPECT_EQ(linesOf(found), expected);
    EXPECT_FALSE(found.anyWithoutAnswer);
}

// The plot hands over its own grid: points between grid points, on a grid that misses every
// decimal, come out as on the console's grid.
TEST_F(PointFinderTest, AnyGridGivesTheSamePoints)
{
    struct Case
    {
        const char *formula;
        std::vector<double> xs;
        double from, to; // the console's grid over the same range
    };
    const Case cases[] = {
        {"X^2-2", evenGrid(-10, 1, 21), -10, 10},
        {"X^3-3*X+1", evenGrid(-10.05, 0.1, 201), -10.05, 10.05},
        // The division by zero at 1 is only met while the break is halved.
        {"1/(X-1)", evenGrid(-10.05, 0.1, 201), -10.05, 10.05},
        {"tan(X)", evenGrid(-359.7, 0.6, 1200), -359.7, 359.7},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> expected =
            linesOf(findPoints(calc, c.formula, c.from, c.to));
        EXPECT_EQ(linesOf(onGrid(c.formula, c.xs)), expected) << c.formula;
    }
}

// Once the refinement's evaluations are spent no zero or turn is made up where the grid
// alone shows it: the search says some are not listed. Zeros the grid holds exactly stay, and
// a sign change across a break that could not be told apart is never called a zero.
TEST_F(PointFinderTest, WithoutRefinementNoPointIsMadeUp)
{
    PointSearch noRefinement;
    noRefinement.evaluationsPerPoint = 0;
    const FoundPoints parabola = onGrid("X^2-2", evenGrid(-10, 0.1, 201), noRefinement);
    EXPECT_EQ(parabola.evaluations, 0u);
    EXPECT_TRUE(parabola.points.empty());
    EXPECT_TRUE(parabola.notAllListed);
    const FoundPoints exact = onGrid("X^2-4", evenGrid(-10, 1, 21), noRefinement);
    EXPECT_EQ(linesOf(exact), (std::vector<std::string>{"zero\t-2\t0", "zero\t2\t0"}));
    EXPECT_TRUE(exact.notAllListed);

    // A cancelled search stops refining at once, as a spent one does.
    const std::atomic<bool> cancel{true};
    PointSearch cancelled;
    cancelled.cancel = &cancel;
    const FoundPoints stopped = onGrid("X^2-2", evenGrid(-10, 0.1, 201), cancelled);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(linesOf(stopped), linesOf(parabola));

    const FoundPoints tan = onGrid("tan(X)", evenGrid(-179.5, 1, 360), noRefinement);
    for (const FoundPoint &point : tan.points)
        EXPECT_FALSE(point.kind == PointKind::Zero && std::abs(std::abs(point.x) - 90) < 1)
            << pointLine(point);
}

// A fast curve the grid follows has its turns refined off the grid to where the answer turns,
// and each X written as the decimal it is: the grid's -9.96, not -9.95999999999999.
TEST_F(PointFinderTest, AFastCurveIsRefinedOffItsGrid)
{
    const FoundPoints found = findPoints(calc, "sin(X*3000)", -10, 10);
    EXPECT_FALSE(found.notAllListed);
    ASSERT_EQ(found.points.size(), 667u);
    const std::vector<std::string> lines = linesOf(found);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"minimum\t-9.99\t-1", "zero\t-9.96\t-1.43095692358977E-13",
                                        "maximum\t-9.93\t1", "zero\t-9.9\t4.01894603536772E-14"}));
    for (const FoundPoint &point : found.points) {
        EXPECT_LE(refinementDigits(point.x), 4u) << pointLine(point);
        if (point.kind != PointKind::Zero) {
            EXPECT_EQ(std::abs(*engine::strictRead(point.answer)), 1) << pointLine(point);
        }
    }
}

// Where the curve turns far faster than the grid can follow, no zero or turn is made up:
// only what the grid holds exactly, and the search says the rest is not listed.
TEST_F(PointFinderTest, ACurveTooFastForItsGridListsNoMadeUpPoints)
{
    struct Case
    {
        const char *formula;
        double from, to;
    };
    for (const Case &c : {Case{"sin(X*10^6)", -1e6, 1e6}, Case{"sin(X*30000)", -10, 10}}) {
        const FoundPoints found = findPoints(calc, c.formula, c.from, c.to);
        EXPECT_TRUE(found.notAllListed) << c.formula;
        EXPECT_EQ(linesOf(found), std::vector<std::string>{"zero\t0\t0"}) << c.formula;
    }
    // Answers nowhere near 0, between stretches without answers, are no zeros.
    for (const FoundPoint &point : findPoints(calc, "X!-100", -200, 200).points)
        EXPECT_EQ(point.kind, PointKind::Gap) << pointLine(point);
}

// A plot zoomed in on the value axis sees jumps a whole view would not: a break is a jump of
// at least one pixel row of the range shown.
TEST_F(PointFinderTest, ABreakIsAtLeastAPixelRowOfTheShownRange)
{
    calc.store().FormulaSlots[1] = "x";
    const std::vector<double> xs = pointGrid(-2, 2);
    const std::string formula = "f(1,X)/10000+X";
    EXPECT_TRUE(linesOf(onGrid(formula, xs)) == std::vector<std::string>{"zero\t0\t0"});
    PointSearch zoomed;
    zoomed.valueRange = ValueRange{-0.01, 0.01};
    const FoundPoints close = onGrid(formula, xs, zoomed);
    std::size_t jumps = 0;
    for (const FoundPoint &point : close.points)
        jumps += point.kind == PointKind::Jump;
    EXPECT_EQ(jumps, 4u);
}

TEST_F(PointFinderTest, TheGridHoldsTypedDecimals)
{
    struct Case
    {
        double from, to;
        std::vector<double> held;
        double step;
    };
    const Case cases[] = {
        {-1, 1, {-1, -0.7, 0.1, 0.3, 1}, 0.002},
        {-10.05, 9.95, {-10.05, -10.04, 0.1, 1, 9.95}, 0.02},
        {0, 0.00001, {0, 0.000003, 0.00001}, 0.00000001},
        {-360, 360, {-360, -90, 90, 360}, 1},
    };
    for (const Case &c : cases) {
        const std::vector<double> xs = pointGrid(c.from, c.to);
        ASSERT_FALSE(xs.empty()) << c.from;
        EXPECT_EQ(xs.front(), c.from);
        EXPECT_EQ(xs.back(), c.to);
        // Between its ends it is the grid the plot samples, so a point shown is a point found.
        const DecimalGrid plotted = plotGrid(c.from, c.to, 1000);
        std::vector<double> inner;
        for (std::size_t k = 0; k < plotted.count; ++k)
            if (plotted.at(k) > c.from && plotted.at(k) < c.to)
                inner.push_back(plotted.at(k));
        EXPECT_EQ(std::vector<double>(xs.begin() + 1, xs.end() - 1), inner) << c.from;
        for (std::size_t i = 1; i < xs.size(); ++i) {
            ASSERT_LT(xs[i - 1], xs[i]) << c.from;
            EXPECT_LE(xs[i] - xs[i - 1], c.step * (1 + 1e-9)) << c.from;
        }
        for (double x : c.held)
            EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << c.from << ": " << x;
    }
    EXPECT_TRUE(pointGrid(1, 1).empty());
    EXPECT_TRUE(pointGrid(2, 1).empty());
}

namespace {

// Workers on threads of their own, as many as asked for, each task on an evaluator no other
// task uses meanwhile (made when none is free: a task may share out work of its own).
class ThreadWorkers : public Workers
{
public:
    ThreadWorkers(std::size_t count, std::string formula, const Calculator &like)
        : m_count(count), m_formula(std::move(formula)), m_slots(like.store().FormulaSlots)
    {}
    std::size_t count() const override { return m_count; }
    void share(std::size_t tasks, std::size_t most,
               const std::function<void(std::size_t, PointEvaluator &)> &work) override
    {
        // Each thread takes every n-th task, the caller the first: the others always get
        // some, however late the system starts them.
        const std::size_t n = std::max<std::size_t>(1, std::min({most, m_count, tasks}));
        auto takeTasks = [&](std::size_t first) {
            Own &own = take();
            for (std::size_t task = first; task < tasks; task += n) {
                work(task, own.evaluator);
                elsewhere += first != 0;
            }
            giveBack(own);
        };
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < n; ++i)
            threads.emplace_back(takeTasks, i);
        takeTasks(0);
        for (std::thread &thread : threads)
            thread.join();
    }

    std::atomic<std::size_t> elsewhere{0}; // tasks done on threads other than the caller's

private:
    struct Own
    {
        Own(const std::string &formula, const std::array<std::string, formulas::kSlotCount> &slots)
            : evaluator(calculator, formula, "0", "0")
        {
            calculator.store().FormulaSlots = slots;
        }
        RecordingReporter reporter;
        Calculator calculator{reporter};
        PointEvaluator evaluator;
    };
    Own &take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_free.empty()) {
            m_all.push_back(std::make_unique<Own>(m_formula, m_slots));
            return *m_all.back();
        }
        Own &own = *m_free.back();
        m_free.pop_back();
        return own;
    }
    void giveBack(Own &own)
    {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(&own);
    }

    std::size_t m_count;
    std::string m_formula;
    std::array<std::string, formulas::kSlotCount> m_slots;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Own>> m_all;
    std::vector<Own *> m_free;
};

} // namespace

// Spread over threads, each search of a separate point made at once, the refinement finds the
// points one worker finds, in the same order and with the same texts, and works each X out as
// often as one worker does: once. Answers known already are not worked out again, and the
// budget is spent as one worker spends it.
TEST_F(PointFinderTest, TheRefinementSpreadOverThreadsFindsWhatOneWorkerFinds)
{
    calc.store().FormulaSlots[1] = "x";
    struct Case
    {
        const char *formula;
        double from, to;
        std::size_t evaluationsPerPoint = 32;
    };
    const Case cases[] = {
        {"X^3-3*X+1", -10, 10},
        {"f(1,X)", -10, 10},
        {"f(1,X)*sin(X*50)", -10, 10},
        {"LOG X", -10, 10},
        {"LOG(X^2)", -10, 10},
        {"(X^2-1)/(X-1)", -10, 10},
        {"sqrt(X-0.3)", -1, 1},
        {"sqrt(X)*f(1,X)", -10, 10},
        {"sec(X)", 0, 360},
        {"tan(X)", -360, 360},
        {"sqrt((X-0.0011)^2-0.00000001)", -1, 1},
        {"sin(X*3000)", -10, 10},
        {"1/(3*X-1)", -1, 1},
        {"X!-100", -200, 200},
        // The budget runs out part of the way: the same points are given up.
        {"sin(X*3000)", -10, 10, 2},
        {"f(1,X)", -10, 10, 1},
    };
    for (const Case &c : cases) {
        PointEvaluator evaluator(calc, c.formula, "0", "0");
        const std::vector<GridPoint> grid = answersAt(evaluator, pointGrid(c.from, c.to));
        PointSearch search;
        search.evaluationsPerPoint = c.evaluationsPerPoint;
        const FoundPoints direct = findPoints(evaluator, grid, search);
        KnownAnswers alone;
        search.known = &alone;
        const FoundPoints one = findPoints(evaluator, grid, search);
        EXPECT_EQ(linesOf(one), linesOf(direct)) << c.formula;
        EXPECT_EQ(one.evaluations, direct.evaluations) << c.formula;

        ThreadWorkers workers(4, c.formula, calc);
        KnownAnswers spread;
        spread.noteTime(1, 1); // as slow as a formula that gains by spreading its work
        search.known = &spread;
        const FoundPoints four = findPoints(workers, grid, search);
        EXPECT_EQ(linesOf(four), linesOf(one)) << c.formula;
        EXPECT_EQ(four.notAllListed, one.notAllListed) << c.formula;
        EXPECT_EQ(four.anyWithoutAnswer, one.anyWithoutAnswer) << c.formula;
        EXPECT_EQ(four.evaluations, one.evaluations) << c.formula;
        if (c.evaluationsPerPoint == 32) {
            EXPECT_EQ(four.workedOut, one.workedOut) << c.formula;
        }
        EXPECT_LE(one.workedOut, one.evaluations) << c.formula;
        EXPECT_GT(workers.elsewhere, 0u) << c.formula;

        // Everything known: nothing is worked out again.
        const FoundPoints again = findPoints(workers, grid, search);
        EXPECT_EQ(linesOf(again), linesOf(one)) << c.formula;
        EXPECT_EQ(again.workedOut, 0u) << c.formula;
    }
    EXPECT_TRUE(reporter.messages.empty());
}

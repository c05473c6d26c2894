#pragma once

#include "calculator/calculator.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A stored formula worked out at many values of X, for plots and tables. No front end's
// types: the console and the windows share it.
namespace calculator {

// What one point gave. value is empty when the point has no answer: the answer was empty or
// not a number, or a message was shown while working it out.
struct PointValue
{
    std::optional<double> value;
    std::string answer;  // the answer text, empty when the point has no answer
    std::string message; // the first message shown while working it out, if any
    int errorCode = 0;   // the code when that message is a numbered calculation error
    bool cutShort = false;
};

// The point's message as a summary gives it: a numbered error as the catalogue's explanation
// of its code, since the message's pointer to the main window's help cannot be followed from
// a plot or a table.
std::string summaryMessage(const PointValue &point);

// The text X takes in a formula: the calculator's number text, with the exponent written so
// that the engine reads it back as one number ('1E-05' goes in as '0.00001').
std::string variableText(double x);

// A point that reads differently with X put in as one number, (X): both readings differ in
// their answers, or X's digits give no answer where (X) gives one, or they give an
// answer where (X) is refused because X follows a digit or a point.
struct Misreading
{
    double x = 0;
    std::string formula;    // as typed: 1-X^2
    std::string reading;    // with X's digits in place: 1--2^2
    PointValue asRead;      // what the formula gives, and the plot and table show
    PointValue asOneNumber; // what it gives with X as (X)
};

// Works one formula out at any X, with Y and Z fixed, as the editor's Test does. Messages are
// collected, never shown, and Ans is left alone.
class PointEvaluator
{
public:
    PointEvaluator(Calculator &calculator, std::string formula, std::string y, std::string z);
    PointValue at(double x);

    // Some X in the formula does not stand alone between brackets or commas, so some point
    // may read differently with X as one number.
    bool checksReadings() const { return !m_oneNumberFormula.empty(); }
    // Whether the point at x needs the second reading: checksReadings(), unless x's digits
    // are known to read as (X) does.
    bool checksReadingAt(double x) const;
    // point is at(x); nothing when the formula with X as one number agrees with it or
    // cannot differ. One more evaluation where checksReadingAt(x).
    std::optional<Misreading> misreadingAt(double x, const PointValue &point);

private:
    PointValue evaluate(const std::string &formula, double x);

    Calculator &m_calculator;
    std::string m_formula;
    std::string m_y;
    std::string m_z;
    std::string m_oneNumberFormula; // empty where every X stands alone
    bool m_xFollowsDigit = false;
    bool m_unsignedReadsAlike = false; // only negative X can read differently
};

// One value of X and what it gave, as a table row and a plot's grid hold them.
struct TableRow
{
    double x;
    PointValue point;
    std::optional<Misreading> misreading; // where X as one number, (X), reads differently
};

// Points slower than this are worth spreading over workers, one or a search on each: below
// it, handing work to another thread costs more than it saves.
inline constexpr double kSpreadPointSeconds = 0.0005;

// Several evaluators of the same formula, on threads that work at once. The console has one;
// a window spreads its plots over the processors.
class Workers
{
public:
    virtual ~Workers() = default;
    // How many tasks may run at once.
    virtual std::size_t count() const = 0;
    // Runs work(task, evaluator) for each task from 0 to tasks - 1, once each, at most `most`
    // (and count()) at a time, each on an evaluator no other task uses meanwhile, the caller's
    // thread among them; returns when all are done.
    virtual void
    share(std::size_t tasks, std::size_t most,
          const std::function<void(std::size_t task, PointEvaluator &evaluator)> &work) = 0;
    // The same on as many at a time as there are.
    void run(std::size_t tasks, const std::function<void(std::size_t, PointEvaluator &)> &work)
    {
        share(tasks, count(), work);
    }
};

// One evaluator: the tasks in turn on the caller's thread.
class OneWorker : public Workers
{
public:
    explicit OneWorker(PointEvaluator &evaluator) : m_evaluator(evaluator) {}
    std::size_t count() const override { return 1; }
    void share(std::size_t tasks, std::size_t,
               const std::function<void(std::size_t, PointEvaluator &)> &work) override
    {
        for (std::size_t task = 0; task < tasks; ++task)
            work(task, m_evaluator);
    }

private:
    PointEvaluator &m_evaluator;
};

struct ValueRange
{
    double low = -1;
    double high = 1;
};

// A range that shows the bulk of the values and leaves out the spikes near poles.
ValueRange automaticRange(std::vector<double> values);

struct CurvePoint
{
    double x;
    double y;
};

// One unbroken stretch of the curve; no line is drawn between two pieces.
using CurvePiece = std::vector<CurvePoint>;

// The points of a curve worked out so far, for a coarse drawing while the rest come: written by
// the sampling, read meanwhile from another thread.
class CurveSketch
{
public:
    void put(double x, std::optional<double> y);
    // Changes with every point put.
    std::size_t version() const;
    // Lines through the points so far in X order, broken at a point without an answer and
    // where two neighbours lie beyond shown on opposite sides, as they do across a pole.
    std::vector<CurvePiece> pieces(const ValueRange &shown) const;

private:
    mutable std::mutex m_mutex;
    std::map<double, std::optional<double>> m_points;
    std::size_t m_version = 0;
};

struct CurveRequest
{
    double from = -10;
    double to = 10;
    int columns = 1000;                   // pixel columns: one grid point at least per column
    std::optional<ValueRange> valueRange; // set by hand; automatic when empty
    int rows = 400;                       // pixel rows, for how closely bends are followed
    // Set from another thread to stop the sampling early (a window's Cancel, a new zoom).
    const std::atomic<bool> *cancel = nullptr;
    // Told after each evaluation how many were done of about how many, from the thread that
    // made it, several at once when the work is spread; may be empty.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Where each point is put as soon as it is worked out; may be empty.
    CurveSketch *sketch = nullptr;
};

// What a run of points came to, for the one line that sums it up.
struct PointTally
{
    std::size_t points = 0;
    std::size_t withoutAnswer = 0;
    std::size_t cutShort = 0;
    std::string firstMessage; // the message of the smallest X that showed one
    double firstMessageX = 0;
    std::size_t misread = 0;                // points that read differently with X as (X)
    std::optional<Misreading> firstMisread; // the one of the smallest X

    void count(double x, const PointValue &point);
    void noteMessage(double x, const PointValue &point);
    void countMisreading(Misreading misreading);
};

// "3 of 5 points have no answer. First message, at X=-1: ...", the points cut short and the
// points that read differently with X as one number.
std::string tallySummary(const PointTally &tally);

// "At 500 points X's digits join the text around it: at X=-2, 1-X^2 reads 1--2^2 = 5; with X
// as one number, (X), it is -3."
std::string misreadingSentence(std::size_t points, const Misreading &first);

struct Curve
{
    std::vector<CurvePiece> pieces;
    // Places without an answer that the curve runs through on both sides, at the value it runs
    // through there: drawn as open circles, as textbooks draw a hole.
    std::vector<CurvePoint> holes;
    // The value range that holds every answer of the grid but the spikes beside poles, which
    // follow the bulk of the answers instead.
    ValueRange autoRange;
    // The grid's points in X order, each with its second reading where it was checked: what a
    // table or a readout at the same X would work out again. Only those worked out when
    // cancelled.
    std::vector<TableRow> answers;
    // For a slow formula, the points worked out beyond the grid where the curve bends or
    // jumps, with what they gave (no second reading): what the points of the curve would work
    // out again.
    std::vector<TableRow> beyondGrid;
    double secondsPerPoint = 0; // one point of the grid, on one worker
    // Counted over the grid alone, so the figures do not depend on how much the curve was
    // refined; the first message is that of the grid's first point, in X order, with one.
    PointTally tally;
    std::size_t evaluations = 0;
    bool cancelled = false;   // stopped by request.cancel: the pieces hold what was done
    std::string rangeProblem; // why request's range was refused (checkPlotRange); no pieces
};

// The answer at x among answers (in X order, as a curve keeps them), or none.
const TableRow *answerAt(const std::vector<TableRow> &answers, double x);
// The answer nearest x among answers, if one lies within reach of it.
const TableRow *answerNear(const std::vector<TableRow> &answers, double x, double reach);

// Samples the formula from request.from to request.to: a decimal grid of at least one point
// per column (plotGrid), each also read with X as one number, then more points where the
// curve bends or jumps, worst first over the whole width. Poles and points without an answer
// break it; a step is kept as a riser. A range checkPlotRange refuses gives no points. The
// grid is worked out coarse points first, so that a sketch fills in evenly; its points and,
// for a formula slow enough to gain by it, the refinement's are spread over the workers.
Curve sampleCurve(Workers &workers, const CurveRequest &request);
// The same on one evaluator.
Curve sampleCurve(PointEvaluator &evaluator, const CurveRequest &request);

// The line under the plot: how many points have no answer and why, and where X's digits
// read differently; or why the range was refused.
std::string curveSummary(const Curve &curve);

} // namespace calculator

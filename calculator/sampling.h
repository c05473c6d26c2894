#pragma once

#include "calculator/calculator.h"

#include <atomic>
#include <cstddef>
#include <functional>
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
    bool cutShort = false;
};

// The text X takes in a formula: the calculator's number text, with the exponent written so
// that the engine reads it back as one number ('1E-05' goes in as '0.00001').
std::string variableText(double x);

// Works one formula out at any X, with Y and Z fixed, as the editor's Test does. Messages are
// collected, never shown, and Ans is left alone.
class PointEvaluator
{
public:
    PointEvaluator(Calculator &calculator, std::string formula, std::string y, std::string z);
    PointValue at(double x);

private:
    Calculator &m_calculator;
    std::string m_formula;
    std::string m_y;
    std::string m_z;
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

struct CurveRequest
{
    double from = -10;
    double to = 10;
    int columns = 1000;                   // pixel columns: one grid point at least per column
    std::optional<ValueRange> valueRange; // set by hand; automatic when empty
    int rows = 400;                       // pixel rows, for how closely bends are followed
    // Set from another thread to stop the sampling early (a window's Cancel, a new zoom).
    const std::atomic<bool> *cancel = nullptr;
    // Told after each evaluation how many were done of about how many; may be empty.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// What a run of points came to, for the one line that sums it up.
struct PointTally
{
    std::size_t points = 0;
    std::size_t withoutAnswer = 0;
    std::size_t cutShort = 0;
    std::string firstMessage; // the message of the smallest X that showed one
    double firstMessageX = 0;

    void count(double x, const PointValue &point);
    void noteMessage(double x, const PointValue &point);
};

// "3 of 5 points have no answer. First message, at X=-1: ..." and the points cut short.
std::string tallySummary(const PointTally &tally);

struct Curve
{
    std::vector<CurvePiece> pieces;
    ValueRange autoRange;
    // Counted over the grid of one point per column, so the figures do not depend on how
    // much the curve was refined; the first message is looked for among all points.
    PointTally tally;
    std::size_t evaluations = 0;
    bool cancelled = false; // stopped by request.cancel: the pieces hold what was done
};

// Samples the formula from request.from to request.to: a grid of columns + 1 points, then
// more points where the curve bends or jumps. Poles and points without an answer break it.
Curve sampleCurve(PointEvaluator &evaluator, const CurveRequest &request);

// The line under the plot: how many points have no answer and why.
std::string curveSummary(const Curve &curve);

} // namespace calculator

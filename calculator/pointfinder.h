#pragma once

#include "calculator/calculator.h"
#include "calculator/knownanswers.h"
#include "calculator/sampling.h"
#include "calculator/table.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The points a user looks for on a curve (where it crosses zero, turns, breaks, blows up or
// has no answer), found from a sampled grid and refined with the calculator itself. No front
// end's types: the console and the plot window share it.
namespace calculator {

// In the order a line's kind is listed when two points share an X.
enum class PointKind { Zero, Minimum, Maximum, Pole, Jump, Gap };

// "zero", "minimum", "maximum", "pole", "jump", "gap".
const char *pointKindName(PointKind kind);

struct FoundPoint
{
    PointKind kind;
    double x;      // for a gap: the first X of it without an answer
    double to = 0; // for a gap: its last X without an answer; otherwise x
    // The answer at x as the calculator writes it; for a gap, or a pole without an answer at
    // its X, the first message there instead.
    std::string answer;
    bool hasAnswer = true;
};

// One point of the sampled grid: X and what it gave, as a table row holds them.
using GridPoint = TableRow;

struct PointSearch
{
    // The value range a plot shows and its pixel rows: a break is a jump of at least a row.
    // Automatic from the grid's answers when empty, as the plot sets it.
    std::optional<ValueRange> valueRange;
    int rows = 400;
    // Evaluations the refinement may make beyond the grid, per grid point; once they are
    // spent the zeros and turns not yet refined are not listed (notAllListed).
    std::size_t evaluationsPerPoint = 32;
    // Set from another thread to stop refining (a window's Cancel, a new zoom): what is not
    // refined yet is not listed.
    const std::atomic<bool> *cancel = nullptr;
    // Answers of the formula worked out already (a curve's), which the refinement takes
    // rather than work them out again, and to which it adds its own. Without them each X the
    // refinement looks at is worked out as it comes, which costs less for a quick formula.
    KnownAnswers *known = nullptr;
};

struct FoundPoints
{
    std::vector<FoundPoint> points; // in X order
    bool anyWithoutAnswer = false;  // some point looked at, grid or refinement, had no answer
    std::size_t evaluations = 0;    // looked at by the refinement, beyond the grid
    std::size_t workedOut = 0;      // of those, the X not known before
    bool cancelled = false;
    // Some zeros or turns are not listed: between two grid points the curve turned more
    // often than the grid shows (it turns faster than the grid can follow), or the
    // refinement's evaluations ran out before them. A narrower range lists them.
    bool notAllListed = false;
};

// The points of the curve the grid samples, grid in X order (ascending, no two the same):
// the X and answers a plot or table worked out already will do. evaluator works out the
// same formula as the grid, for the refinement.
FoundPoints findPoints(PointEvaluator &evaluator, const std::vector<GridPoint> &grid,
                       const PointSearch &search = {});
// The same with the refinement spread over the workers, for a formula slow enough to gain by
// it: the searches of separate points are made at once, and the points found, their order
// and every text are those of one worker. The answers are shared through search.known, or
// answers of the search's own; each X is worked out once.
FoundPoints findPoints(Workers &workers, const std::vector<GridPoint> &grid,
                       PointSearch search = {});

// FROM, the plot's grid between (plotGrid: a 1, 2 or 5 x 10^k step, at least columns steps),
// and TO: each X the decimal the user would type (0.1 is 0.1, not 0.1000000000000001). Empty
// for a range checkPlotRange refuses.
std::vector<double> pointGrid(double from, double to, int columns = 1000);

// The answers at xs, one row each, without the second reading with X as (X), which the
// finder does not use. Stops early, with the rows so far, once cancel is set.
std::vector<GridPoint> answersAt(PointEvaluator &evaluator, const std::vector<double> &xs,
                                 const std::atomic<bool> *cancel = nullptr);

// The console's points of formula over from..to on a grid of 1,000 columns, X given, Y and Z
// 0, as a call that gives only X.
FoundPoints findPoints(Calculator &calculator, const std::string &formula, double from, double to);

// The kind, a tab, X (a gap's first and last X, tab-separated), a tab, the answer or message.
std::string pointLine(const FoundPoint &point);

} // namespace calculator

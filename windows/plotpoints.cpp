/*
 * Finds the points of several formulas over one range of X, and then where each pair of them
 * crosses. Every formula is first answered on the same X grid, taking over what its curve already
 * worked out, and searched for its own points. Once all of those tasks are done, each pair's grids
 * are subtracted and the zeros of the difference become crossings. Slow formulas also share a
 * store of known answers between their searches. The cancel flag is looked at along the way, and
 * counts of the work done are handed back with the groups.
 */
#include "windows/plotpoints.h"

#include "calculator/knownanswers.h"
#include "engine/numbertext.h"

#include <algorithm>

#include <functional>

namespace plotpoints {

namespace {

using calculator::FoundPoint;
using calculator::GridPoint;
using calculator::PointKind;

calculator::PointSearch searchOf(const Request &request, const std::atomic<bool> &cancel)
{
    calculator::PointSearch search;
    search.valueRange = request.valueRange;
    search.rows = request.rows;
    // Only the flag's address is kept, so the flag must outlive the search.
    search.cancel = &cancel;
    return search;
}

// At most kMostListed of the points, in X order, and a count of the rest.
void keepFirst(std::vector<FoundPoint> points, Group &group)
{
    if (points.size() > kMostListed) {
        // The surplus is counted before the cut: 230 points give more = 30 and 200 listed.
        group.more = points.size() - kMostListed;
        points.resize(kMostListed);
    }
    group.listed = std::move(points);
}

// At each X, A's answer minus B's where both have one; no answer where either has none.
std::vector<GridPoint> differenceGrid(const std::vector<GridPoint> &a,
                                      const std::vector<GridPoint> &b)
{
    std::vector<GridPoint> difference;
    // Answers are paired by index, not by X, so both grids must come from the same list of X; the
    // shorter one sets the length.
    const std::size_t n = std::min(a.size(), b.size());
    difference.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        GridPoint point{a[i].x, {}, std::nullopt};
        if (a[i].point.value && b[i].point.value) {
            const double value = *a[i].point.value - *b[i].point.value;
            point.point.value = value;
            point.point.answer = engine::numberText(value);
        }
        difference.push_back(std::move(point));
    }
    return difference;
}

// What one formula's task leaves behind. Only that task writes it; the pair tasks read the grid
// and known answers once all such tasks have ended.
struct Sampled
{
    std::vector<GridPoint> grid;
    Group group;
    std::size_t workedOut = 0;
    std::size_t looked = 0;
    std::size_t refined = 0;
    // For a slow formula, every answer worked out for it: the curve's and the refinement's.
    std::shared_ptr<calculator::KnownAnswers> known;
};

bool slow(const CurveAnswers *curve)
{
    // Without a curve there is no timing to judge by, so the formula counts as not slow.
    return curve && curve->secondsPerPoint > calculator::kSpreadPointSeconds;
}

// The answers of a slow formula's curve, to share among the searches of its points.
std::shared_ptr<calculator::KnownAnswers> knownOf(const CurveAnswers &curve,
                                                  const std::vector<GridPoint> &grid)
{
    auto known = std::make_shared<calculator::KnownAnswers>();
    // The curve's time per point is noted as that of a single point; findCrossings later reads it
    // back to judge the difference formula.
    known->noteTime(curve.secondsPerPoint, 1);
    for (const GridPoint &point : grid)
        known->add(point.x, point.point);
    if (curve.beyondGrid)
        for (const calculator::TableRow &row : *curve.beyondGrid)
            known->add(row.x, row.point);
    return known;
}

// The points of formula on grid: a slow one's searches spread over pool, sharing known.
calculator::FoundPoints pointsOn(QThreadPool &pool, const plotjobs::FormulaSetup &setup,
                                 calculator::PointEvaluator &evaluator,
                                 const std::vector<GridPoint> &grid, calculator::PointSearch search,
                                 calculator::KnownAnswers *known)
{
    // No store of known answers means the formula is not slow: the one evaluator given does the
    // whole search and the pool is left alone.
    if (!known)
        return calculator::findPoints(evaluator, grid, search);
    search.known = known;
    plotjobs::PoolWorkers workers(pool, setup);
    return calculator::findPoints(workers, grid, search);
}

// The answers at xs: those known taken over, the others worked out.
std::vector<GridPoint> answersAt(calculator::PointEvaluator &evaluator,
                                 const std::vector<double> &xs,
                                 const std::vector<calculator::TableRow> *known,
                                 const std::atomic<bool> &cancel, std::size_t &workedOut)
{
    std::vector<GridPoint> grid;
    grid.reserve(xs.size());
    for (const double x : xs) {
        // Stopping here leaves the grid shorter than xs, which is how findOwn notices the
        // cancellation.
        if (cancel.load(std::memory_order_relaxed))
            break;
        const calculator::TableRow *row = known ? calculator::answerAt(*known, x) : nullptr;
        // Adds one only when no known row was found, so the count covers the answers worked out
        // here.
        workedOut += !row;
        grid.push_back(row ? GridPoint{x, row->point, std::nullopt}
                           : GridPoint{x, evaluator.at(x), std::nullopt});
    }
    return grid;
}

void findOwn(QThreadPool &pool, const plotjobs::FormulaSetup &setup, const std::vector<double> &xs,
             const CurveAnswers *curve, const Request &request, const std::atomic<bool> &cancel,
             Sampled &sampled)
{
    plotjobs::JobCalculator calculator(setup);
    sampled.grid = answersAt(calculator.evaluator(), xs, curve ? curve->grid.get() : nullptr,
                             cancel, sampled.workedOut);
    // A partial grid is not searched: the group stays empty and known stays null.
    if (sampled.grid.size() < xs.size())
        return;
    // Done after the grid is complete, so the store holds the answers just worked out as well as
    // those taken from the curve.
    if (slow(curve))
        sampled.known = knownOf(*curve, sampled.grid);
    calculator::FoundPoints found = pointsOn(pool, setup, calculator.evaluator(), sampled.grid,
                                             searchOf(request, cancel), sampled.known.get());
    sampled.looked = found.evaluations;
    sampled.refined = found.workedOut;
    sampled.group.notAllListed = found.notAllListed;
    keepFirst(std::move(found.points), sampled.group);
}

// The zeros of the difference of two grids, refined on the difference formula; each answered
// as the first formula answers there.
void findCrossings(QThreadPool &pool, const plotjobs::FormulaSetup &first,
                   const plotjobs::FormulaSetup &second, const Sampled &a, const Sampled &b,
                   const Request &request, const std::atomic<bool> &cancel, Group &group)
{
    // Only the formula is changed; the data file, stored formulas, ans, y and z are those of the
    // first setup.
    plotjobs::FormulaSetup setup = first;
    setup.formula = differenceOf(first.formula, second.formula);
    plotjobs::JobCalculator difference(setup);
    // The difference is as slow as either formula.
    calculator::KnownAnswers known;
    // The slower formula decides: 0.2 seconds for a slow one beside a quick one, which has no
    // store and counts as 0, gives 0.2. If both are quick the result is 0, and pointsOn gets no
    // store and searches on one evaluator.
    const double seconds = std::max(a.known ? a.known->secondsPerPoint() : 0,
                                    b.known ? b.known->secondsPerPoint() : 0);
    known.noteTime(seconds, 1);
    const calculator::FoundPoints found =
        pointsOn(pool, setup, difference.evaluator(), differenceGrid(a.grid, b.grid),
                 searchOf(request, cancel), seconds > 0 ? &known : nullptr);
    plotjobs::JobCalculator answers(first);
    std::vector<FoundPoint> crossings;
    for (const FoundPoint &point : found.points) {
        // The search also yields other kinds of point of the difference, which say nothing about
        // where the two formulas meet.
        if (point.kind != PointKind::Zero)
            continue;
        FoundPoint crossing = point;
        // The difference is about zero here, so the answer shown has to come from the first
        // formula itself, through its store when it has one.
        const calculator::PointValue at =
            a.known ? a.known->at(answers.evaluator(), point.x) : answers.evaluator().at(point.x);
        crossing.hasAnswer = at.value.has_value();
        // Where the first formula has no value at this X, the crossing stays listed and carries
        // the message instead.
        crossing.answer = at.value ? at.answer : at.message;
        crossings.push_back(std::move(crossing));
    }
    group.notAllListed = found.notAllListed;
    keepFirst(std::move(crossings), group);
}

} // namespace

std::string differenceOf(const std::string &a, const std::string &b)
{
    // The brackets keep each formula whole: 1+2 and 3-4 give (1+2)-(3-4) = 4, where 1+2-3-4 would
    // be -4.
    return "(" + a + ")-(" + b + ")";
}

Found findAll(QThreadPool &pool, const std::vector<plotjobs::FormulaSetup> &setups,
              const Request &request, const std::atomic<bool> &cancel,
              const std::vector<CurveAnswers> &known)
{
    const std::vector<double> xs = calculator::pointGrid(request.from, request.to, request.columns);
    // Sized once, before any task is made: the tasks hold references to its elements, which must
    // not move.
    std::vector<Sampled> sampled(setups.size());
    std::vector<std::function<void()>> own;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        sampled[i].group.formula = i;
        const CurveAnswers *curve = i < known.size() ? &known[i] : nullptr;
        own.push_back(
            [&, i, curve] { findOwn(pool, setups[i], xs, curve, request, cancel, sampled[i]); });
    }
    // Waits for every formula, since a pair needs the finished grids of both its sides.
    plotjobs::runTogether(pool, own);
    Found found;
    for (const Sampled &formula : sampled) {
        found.workedOut += formula.workedOut;
        found.looked += formula.looked;
        found.refined += formula.refined;
    }
    found.cancelled = cancel.load();
    // Stopped at this stage, the result has the work counts but no groups, as the grids may be
    // partial.
    if (found.cancelled)
        return found;
    std::vector<Group> crossings;
    std::vector<std::function<void()>> pairs;
    // Each pair is taken once, the lower index first: three formulas give 0 and 1, 0 and 2, 1 and
    // 2.
    for (std::size_t i = 0; i < setups.size(); ++i)
        for (std::size_t j = i + 1; j < setups.size(); ++j)
            crossings.push_back(Group{i, j, {}, 0});
    // The tasks refer to elements of crossings, so it is filled completely before the first of
    // them is made.
    for (Group &group : crossings)
        pairs.push_back([&] {
            findCrossings(pool, setups[group.formula], setups[*group.other], sampled[group.formula],
                          sampled[*group.other], request, cancel, group);
        });
    plotjobs::runTogether(pool, pairs);
    for (Sampled &formula : sampled)
        found.groups.push_back(std::move(formula.group));
    for (Group &group : crossings)
        found.groups.push_back(std::move(group));
    // Read again because the cancel may have come during the pair searches; the groups are then
    // handed over with whatever was found.
    found.cancelled = cancel.load();
    return found;
}

} // namespace plotpoints

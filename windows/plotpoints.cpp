#include "windows/plotpoints.h"

#include "engine/numbertext.h"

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
    search.cancel = &cancel;
    return search;
}

// At most kMostListed of the points, in X order, and a count of the rest.
void keepFirst(std::vector<FoundPoint> points, Group &group)
{
    if (points.size() > kMostListed) {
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

struct Sampled
{
    std::vector<GridPoint> grid;
    Group group;
    std::size_t workedOut = 0;
};

// The answers at xs: those known taken over, the others worked out.
std::vector<GridPoint> answersAt(calculator::PointEvaluator &evaluator,
                                 const std::vector<double> &xs,
                                 const std::vector<calculator::TableRow> *known,
                                 const std::atomic<bool> &cancel, std::size_t &workedOut)
{
    std::vector<GridPoint> grid;
    grid.reserve(xs.size());
    for (const double x : xs) {
        if (cancel.load(std::memory_order_relaxed))
            break;
        const calculator::TableRow *row = known ? calculator::answerAt(*known, x) : nullptr;
        workedOut += !row;
        grid.push_back(row ? GridPoint{x, row->point, std::nullopt}
                           : GridPoint{x, evaluator.at(x), std::nullopt});
    }
    return grid;
}

void findOwn(const plotjobs::FormulaSetup &setup, const std::vector<double> &xs,
             const std::vector<calculator::TableRow> *known, const Request &request,
             const std::atomic<bool> &cancel, Sampled &sampled)
{
    plotjobs::JobCalculator calculator(setup);
    sampled.grid = answersAt(calculator.evaluator(), xs, known, cancel, sampled.workedOut);
    if (sampled.grid.size() < xs.size())
        return;
    calculator::FoundPoints found =
        calculator::findPoints(calculator.evaluator(), sampled.grid, searchOf(request, cancel));
    sampled.group.notAllListed = found.notAllListed;
    keepFirst(std::move(found.points), sampled.group);
}

// The zeros of the difference of two grids, refined on the difference formula; each answered
// as the first formula answers there.
void findCrossings(const plotjobs::FormulaSetup &first, const plotjobs::FormulaSetup &second,
                   const std::vector<GridPoint> &a, const std::vector<GridPoint> &b,
                   const Request &request, const std::atomic<bool> &cancel, Group &group)
{
    plotjobs::FormulaSetup setup = first;
    setup.formula = differenceOf(first.formula, second.formula);
    plotjobs::JobCalculator difference(setup);
    const calculator::FoundPoints found = calculator::findPoints(
        difference.evaluator(), differenceGrid(a, b), searchOf(request, cancel));
    plotjobs::JobCalculator answers(first);
    std::vector<FoundPoint> crossings;
    for (const FoundPoint &point : found.points) {
        if (point.kind != PointKind::Zero)
            continue;
        FoundPoint crossing = point;
        const calculator::PointValue at = answers.evaluator().at(point.x);
        crossing.hasAnswer = at.value.has_value();
        crossing.answer = at.value ? at.answer : at.message;
        crossings.push_back(std::move(crossing));
    }
    group.notAllListed = found.notAllListed;
    keepFirst(std::move(crossings), group);
}

} // namespace

std::string differenceOf(const std::string &a, const std::string &b)
{
    return "(" + a + ")-(" + b + ")";
}

Found findAll(QThreadPool &pool, const std::vector<plotjobs::FormulaSetup> &setups,
              const Request &request, const std::atomic<bool> &cancel, const Known &known)
{
    const std::vector<double> xs = calculator::pointGrid(request.from, request.to, request.columns);
    std::vector<Sampled> sampled(setups.size());
    std::vector<std::function<void()>> own;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        sampled[i].group.formula = i;
        const std::vector<calculator::TableRow> *answers =
            i < known.size() && known[i] ? known[i].get() : nullptr;
        own.push_back(
            [&, i, answers] { findOwn(setups[i], xs, answers, request, cancel, sampled[i]); });
    }
    plotjobs::runTogether(pool, own);
    Found found;
    for (const Sampled &formula : sampled)
        found.workedOut += formula.workedOut;
    found.cancelled = cancel.load();
    if (found.cancelled)
        return found;
    std::vector<Group> crossings;
    std::vector<std::function<void()>> pairs;
    for (std::size_t i = 0; i < setups.size(); ++i)
        for (std::size_t j = i + 1; j < setups.size(); ++j)
            crossings.push_back(Group{i, j, {}, 0});
    for (Group &group : crossings)
        pairs.push_back([&] {
            findCrossings(setups[group.formula], setups[*group.other], sampled[group.formula].grid,
                          sampled[*group.other].grid, request, cancel, group);
        });
    plotjobs::runTogether(pool, pairs);
    for (Sampled &formula : sampled)
        found.groups.push_back(std::move(formula.group));
    for (Group &group : crossings)
        found.groups.push_back(std::move(group));
    found.cancelled = cancel.load();
    return found;
}

} // namespace plotpoints

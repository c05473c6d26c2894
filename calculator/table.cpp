/*
 * Turns a FROM:TO:STEP range into a decimal grid of X values, evaluates a formula at them and
 * gives back tab-separated lines with a closing summary. FROM, TO and STEP are first converted to
 * whole units of one shared last digit, so that points are counted in integers. The message
 * functions and the grid functions go through the same conversion and checks, so they agree on
 * which ranges are refused. Rows are worked out one at a time, counted in a tally and handed to a
 * callback, which either streams them or collects them.
 */
#include "calculator/table.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace calculator {

namespace {

// TO within this many units of the last digit of a point counts as that point: the window's
// boxes may hold a To that arithmetic left a hair off the decimal the user means.
constexpr std::int64_t kReachesWithinUnits = 2;

// Empty parts are kept, so the result has one part more than there are colons: "1::2" gives "1",
// "" and "2". The views point into text and must not outlive it.
std::vector<std::string_view> splitAtColons(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string_view::npos;
         start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<double> finiteNumber(std::string_view text)
{
    const std::optional<double> value = engine::strictRead(text);
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

// The range in whole units of its last digit, or why it is not a range.
struct Units
{
    std::int64_t from = 0, to = 0, step = 0;
    int exponent = 0;
};

// Returns an empty string for a usable range. Only then is units.step sure to be nonzero, which
// stepsToEnd needs for its division.
std::string unitsProblem(const TableRange &range, Units &units)
{
    // Equal ends skip the check of the ends, because a table of a single point is allowed.
    if (range.from != range.to)
        if (std::optional<std::string> problem =
                rangeEndsProblem(range.from, range.to, range.fromText, range.toText))
            return *problem;
    if (range.step == 0)
        return "the step must not be 0";
    // The largest magnitude sets the unit for all three numbers, so a step tiny beside the ends
    // can come out as 0 units.
    const double largest =
        std::max({std::abs(range.from), std::abs(range.to), std::abs(range.step)});
    units.exponent = lastDigitExponent(largest);
    units.from = unitsOf(range.from, units.exponent);
    units.to = unitsOf(range.to, units.exponent);
    units.step = unitsOf(range.step, units.exponent);
    const std::int64_t width = units.to - units.from;
    if (units.step == 0 && width == 0) {
        units.step = range.step > 0 ? 1 : -1; // one point: how far a step goes does not matter
        return {};
    }
    if (units.step == 0)
        return "the step " + engine::numberText(range.step) + " is below " +
               engine::numberText(decimalValue(1, units.exponent)) +
               ", the smallest that gives distinct X values here";
    // From 5 to 1 with step 1 the width is negative and the step positive, so the range is
    // refused; step -1 passes.
    if (width != 0 && (width < 0) != (units.step < 0))
        return "the step leads away from TO";
    return {};
}

// The steps from FROM to the last point: TO's remainder of a step is dropped unless it falls
// short of a whole step by a few units only. The tolerance stays the same however many steps
// there are.
std::int64_t stepsToEnd(const Units &units)
{
    // Magnitudes make falling ranges count like rising ones. With step 100, width 299 has 2 whole
    // steps and falls 1 short, so it gives 3; width 250 falls 50 short and stays at 2. For width
    // 300 shortOf equals step, which adds nothing to the 3.
    const std::int64_t width = std::abs(units.to - units.from), step = std::abs(units.step);
    const std::int64_t steps = width / step, shortOf = step - width % step;
    return shortOf < step && shortOf <= kReachesWithinUnits ? steps + 1 : steps;
}

} // namespace

// error is written only on failure, when the result is empty.
std::optional<TableRange> parseTableRange(std::string_view text, std::string &error)
{
    const std::vector<std::string_view> parts = splitAtColons(text);
    if (parts.size() != 3) {
        error = "--table wants FROM:TO:STEP, three numbers separated by colons, such as -2:2:1";
        return std::nullopt;
    }
    std::optional<double> numbers[3];
    for (std::size_t i = 0; i < 3; ++i)
        if (!(numbers[i] = finiteNumber(parts[i]))) {
            error = "--table: '" + std::string(parts[i]) + "' is not a number";
            return std::nullopt;
        }
    const TableRange range{*numbers[0], *numbers[1], *numbers[2], std::string(parts[0]),
                           std::string(parts[1])};
    const std::string problem = tableRangeProblem(range);
    if (!problem.empty()) {
        error = "--table: " + problem;
        return std::nullopt;
    }
    return range;
}

std::optional<DecimalGrid> tableGrid(const TableRange &range)
{
    Units units;
    if (!unitsProblem(range, units).empty())
        return std::nullopt;
    DecimalGrid grid;
    grid.first = units.from;
    grid.step = units.step;
    grid.exponent = units.exponent;
    // Steps are the gaps between points, so 4 steps make 5 points. The limit on points is not
    // applied here.
    grid.count = std::size_t(stepsToEnd(units)) + 1;
    return grid;
}

std::string tableRangeProblem(const TableRange &range)
{
    Units units;
    std::string problem = unitsProblem(range, units);
    if (!problem.empty())
        return problem;
    const std::size_t count = std::size_t(stepsToEnd(units)) + 1;
    if (count > kMostTablePoints)
        return "the range holds " + std::to_string(count) + " points, more than the " +
               std::to_string(kMostTablePoints) + " a table may have";
    return {};
}

namespace {

// tableGrid, unless it holds more points than a table may have.
std::optional<DecimalGrid> gridWithinLimit(const TableRange &range)
{
    std::optional<DecimalGrid> grid = tableGrid(range);
    if (grid && grid->count > kMostTablePoints)
        return std::nullopt;
    return grid;
}

} // namespace

// Gives 0 for a refused range, but the full count for one over the limit, where tablePoints
// returns nothing.
std::size_t tablePointCount(const TableRange &range)
{
    const std::optional<DecimalGrid> grid = tableGrid(range);
    return grid ? grid->count : 0;
}

std::vector<double> tablePoints(const TableRange &range)
{
    const std::optional<DecimalGrid> grid = gridWithinLimit(range);
    std::vector<double> xs;
    if (!grid)
        return xs;
    xs.reserve(grid->count);
    for (std::size_t k = 0; k < grid->count; ++k)
        xs.push_back(grid->at(k));
    return xs;
}

// The point comes first because misreadingAt compares its second reading with the answer at the
// same x.
TableRow tableRow(PointEvaluator &evaluator, double x)
{
    TableRow row{x, evaluator.at(x), std::nullopt};
    row.misreading = evaluator.misreadingAt(x, row.point);
    return row;
}

std::vector<TableRow> tableRows(PointEvaluator &evaluator, const std::vector<double> &xs)
{
    std::vector<TableRow> rows;
    rows.reserve(xs.size());
    for (double x : xs)
        rows.push_back(tableRow(evaluator, x));
    return rows;
}

std::string tableLine(const TableRow &row)
{
    return engine::numberText(row.x) + "\t" + row.point.answer;
}

void TableTally::add(const TableRow &row)
{
    m_tally.count(row.x, row.point);
    if (row.misreading)
        m_tally.countMisreading(*row.misreading);
}

// Stays empty when there is nothing to report, so a table without problems gets no summary.
std::string TableTally::summary() const
{
    if (m_tally.withoutAnswer == 0 && m_tally.cutShort == 0 && m_tally.firstMessage.empty() &&
        m_tally.misread == 0)
        return {};
    return tallySummary(m_tally);
}

std::string tableSummary(const std::vector<TableRow> &rows)
{
    TableTally tally;
    for (const TableRow &row : rows)
        tally.add(row);
    return tally.summary();
}

// A refused or too large range returns an empty tally without calling write; tableRangeProblem
// gives the reason. When write returns false the table stops, with that last row already counted.
TableTally writeTable(Calculator &calculator, const std::string &formula, const TableRange &range,
                      const std::function<bool(const std::string &line)> &write)
{
    TableTally tally;
    const std::optional<DecimalGrid> grid = gridWithinLimit(range);
    if (!grid)
        return tally;
    PointEvaluator evaluator(calculator, formula, "0", "0");
    for (std::size_t k = 0; k < grid->count; ++k) {
        const TableRow row = tableRow(evaluator, grid->at(k));
        tally.add(row);
        if (!write(tableLine(row)))
            break;
    }
    return tally;
}

Table tabulate(Calculator &calculator, const std::string &formula, const TableRange &range)
{
    Table table;
    const TableTally tally =
        writeTable(calculator, formula, range, [&table](const std::string &line) {
            table.lines.push_back(line);
            return true;
        });
    table.summary = tally.summary();
    table.anyWithoutAnswer = tally.anyWithoutAnswer();
    return table;
}

} // namespace calculator

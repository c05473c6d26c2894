#include "calculator/table.h"

#include "engine/numbertext.h"

#include <cmath>

namespace calculator {

namespace {

// Steps that reach TO within this share of a step count as reaching it: 0:1:0.1 holds 11
// points although 1/0.1 is not exactly 10 in binary.
constexpr double kReachesWithin = 1e-9;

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

// The number of steps from FROM to TO, rounded to a whole step when it is within rounding of
// one; negative when the step leads away.
double stepsToEnd(const TableRange &range)
{
    if (range.from == range.to)
        return 0;
    const double steps = (range.to - range.from) / range.step;
    const double whole = std::round(steps);
    if (std::abs(steps - whole) <= kReachesWithin * std::max(1.0, std::abs(steps)))
        return whole;
    return std::floor(steps);
}

bool reachesEnd(const TableRange &range, double steps)
{
    return std::abs((range.to - range.from) / range.step - steps) <=
           kReachesWithin * std::max(1.0, steps);
}

std::string rangeProblem(const TableRange &range)
{
    if (range.step == 0)
        return "--table: the step must not be 0";
    const double steps = stepsToEnd(range);
    if (std::isnan(steps) || steps < 0)
        return "--table: the step leads away from TO";
    if (!(steps < double(kMostTablePoints)))
        return "--table: the range holds more than " + std::to_string(kMostTablePoints) + " points";
    return {};
}

} // namespace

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
    const TableRange range{*numbers[0], *numbers[1], *numbers[2]};
    error = rangeProblem(range);
    if (!error.empty())
        return std::nullopt;
    return range;
}

std::size_t tablePointCount(const TableRange &range)
{
    if (!rangeProblem(range).empty())
        return 0;
    return std::size_t(stepsToEnd(range)) + 1;
}

std::vector<double> tablePoints(const TableRange &range)
{
    const std::size_t count = tablePointCount(range);
    std::vector<double> xs;
    if (count == 0)
        return xs;
    xs.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        double x = range.from + double(k) * range.step;
        // -0.3 + 3*0.1 is 5.6E-17 in binary; the user means 0.
        if (std::abs(x) < kReachesWithin * std::abs(range.step))
            x = 0;
        xs.push_back(x);
    }
    if (count > 1 && reachesEnd(range, double(count - 1)))
        xs.back() = range.to;
    return xs;
}

std::vector<TableRow> tableRows(PointEvaluator &evaluator, const std::vector<double> &xs)
{
    std::vector<TableRow> rows;
    rows.reserve(xs.size());
    for (double x : xs)
        rows.push_back({x, evaluator.at(x)});
    return rows;
}

std::string tableLine(const TableRow &row)
{
    return engine::numberText(row.x) + "\t" + row.point.answer;
}

std::string tableSummary(const std::vector<TableRow> &rows)
{
    PointTally tally;
    for (const TableRow &row : rows)
        tally.count(row.x, row.point);
    if (tally.withoutAnswer == 0 && tally.cutShort == 0 && tally.firstMessage.empty())
        return {};
    return tallySummary(tally);
}

Table tabulate(Calculator &calculator, const std::string &formula, const TableRange &range)
{
    PointEvaluator evaluator(calculator, formula, "0", "0");
    const std::vector<TableRow> rows = tableRows(evaluator, tablePoints(range));
    Table table;
    table.lines.reserve(rows.size());
    for (const TableRow &row : rows) {
        table.lines.push_back(tableLine(row));
        table.anyWithoutAnswer = table.anyWithoutAnswer || !row.point.value;
    }
    table.summary = tableSummary(rows);
    return table;
}

} // namespace calculator

#pragma once

#include "calculator/calculator.h"
#include "calculator/decimalgrid.h"
#include "calculator/sampling.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A formula tabulated at evenly spaced values of X: the console's --table and the plot
// window's Table tab.
namespace calculator {

inline constexpr std::size_t kMostTablePoints = 1'000'000;

// FROM:TO:STEP. STEP is not 0 and leads from FROM towards TO; FROM equal to TO gives one point.
struct TableRange
{
    double from = 0;
    double to = 0;
    double step = 1;
    // FROM and TO as the user typed them, for the messages; written from the numbers when
    // empty.
    std::string fromText = {};
    std::string toText = {};
};

// The range, or nothing with why in error (a usage error for the console).
std::optional<TableRange> parseTableRange(std::string_view text, std::string &error);

// Why range gives no table ("the step must not be 0"), or one of more than kMostTablePoints
// points; empty when it gives one.
std::string tableRangeProblem(const TableRange &range);

// The points of range as decimals: FROM + k*STEP with FROM, TO and STEP taken to 15
// significant digits of the largest of the three, TO counted when the steps reach it within
// a few units of that last digit. Nothing when range is not one: a zero step, a step that
// leads away from TO or is below the smallest that gives distinct X values. Its count may
// pass kMostTablePoints.
std::optional<DecimalGrid> tableGrid(const TableRange &range);

// How many points the range holds, also beyond kMostTablePoints; 0 when it is not a range.
std::size_t tablePointCount(const TableRange &range);

// The points of tableGrid; empty when the range is not one or holds more than
// kMostTablePoints.
std::vector<double> tablePoints(const TableRange &range);

TableRow tableRow(PointEvaluator &evaluator, double x);
std::vector<TableRow> tableRows(PointEvaluator &evaluator, const std::vector<double> &xs);

// X as the calculator writes numbers, a tab, and the answer (empty when there is none).
std::string tableLine(const TableRow &row);

// What rows came to, added up one by one, so that no row need be kept.
class TableTally
{
public:
    void add(const TableRow &row);
    bool anyWithoutAnswer() const { return m_tally.withoutAnswer > 0; }
    // One line; empty when every row has an answer and nothing was said.
    std::string summary() const;

private:
    PointTally m_tally;
};

// The summary line of rows; empty when every row has an answer and nothing was said.
std::string tableSummary(const std::vector<TableRow> &rows);

// Writes the line of each point of range as soon as it is worked out, keeping none, until
// the points end or write returns false. formula is tabulated with Y and Z as 0, as in a
// call that gives only X; range must be one parseTableRange accepts.
TableTally writeTable(Calculator &calculator, const std::string &formula, const TableRange &range,
                      const std::function<bool(const std::string &line)> &write);

// The lines of writeTable, kept.
struct Table
{
    std::vector<std::string> lines;
    std::string summary; // one line for standard error; empty when there is nothing to say
    bool anyWithoutAnswer = false;
};

Table tabulate(Calculator &calculator, const std::string &formula, const TableRange &range);

} // namespace calculator

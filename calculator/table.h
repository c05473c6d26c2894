#pragma once

#include "calculator/calculator.h"
#include "calculator/sampling.h"

#include <cstddef>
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
};

// The range, or nothing with why in error (a usage error for the console).
std::optional<TableRange> parseTableRange(std::string_view text, std::string &error);

// How many points the range holds, TO counted when within rounding; 0 when the range is not
// one (a zero step, or a step leading away from TO).
std::size_t tablePointCount(const TableRange &range);

// FROM + k*STEP, each worked out afresh so no error builds up, and TO itself as the last
// point when the steps reach it within rounding. Empty when the range is not one.
std::vector<double> tablePoints(const TableRange &range);

struct TableRow
{
    double x;
    PointValue point;
};

std::vector<TableRow> tableRows(PointEvaluator &evaluator, const std::vector<double> &xs);

// X as the calculator writes numbers, a tab, and the answer (empty when there is none).
std::string tableLine(const TableRow &row);

// What the console prints for --table.
struct Table
{
    std::vector<std::string> lines;
    std::string summary; // one line for standard error; empty when there is nothing to say
    bool anyWithoutAnswer = false;
};

// formula tabulated over range with X given and Y and Z as 0, as in a call that gives only X.
Table tabulate(Calculator &calculator, const std::string &formula, const TableRange &range);

// The summary line of rows; empty when every row has an answer and nothing was said.
std::string tableSummary(const std::vector<TableRow> &rows);

} // namespace calculator

#pragma once

#include "calculator/pointfinder.h"
#include "windows/plotjobs.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The points the plot window lists and marks: each formula's own, and where two formulas
// cross. Worked out off the window's thread, on calculators of the job's own.
namespace plotpoints {

// A formula with more points in view lists only the first ones.
inline constexpr std::size_t kMostListed = 200;

// The points of one formula, or the crossings of two (other set).
struct Group
{
    std::size_t formula = 0;
    std::optional<std::size_t> other;
    std::vector<calculator::FoundPoint> listed; // in X order; a crossing's answer is the first's
    std::size_t more = 0;                       // found beyond the listed ones
    bool notAllListed = false; // some zeros or turns are not listed: a narrower view lists them
};

struct Request
{
    double from = -10;
    double to = 10;
    int columns = 1000;
    std::optional<calculator::ValueRange> valueRange;
    int rows = 400;
};

struct Found
{
    std::vector<Group> groups; // each formula in turn, then each pair that crosses
    bool cancelled = false;
    std::size_t workedOut = 0; // grid answers that were not known and were worked out
    std::size_t looked = 0;    // X the refinement looked at, beyond the grid
    std::size_t refined = 0;   // of those, the X it worked out, not known from the curve
};

// The formula `(A)-(B)`: zero where A and B cross.
std::string differenceOf(const std::string &a, const std::string &b);

// Each formula's answers worked out already, in X order (a curve's grid), or none.
using Known = std::vector<std::shared_ptr<const std::vector<calculator::TableRow>>>;

// What the curve of a formula worked out, which its points take rather than work out again.
struct CurveAnswers
{
    std::shared_ptr<const std::vector<calculator::TableRow>> grid;       // in X order
    std::shared_ptr<const std::vector<calculator::TableRow>> beyondGrid; // a slow formula's
    double secondsPerPoint = 0;
};

// The points of every formula over the request's range, and every crossing of two of them,
// worked out together on pool; a slow formula's searches of separate points are made at once
// there too. An X whose answer `known` holds is not worked out again.
Found findAll(QThreadPool &pool, const std::vector<plotjobs::FormulaSetup> &setups,
              const Request &request, const std::atomic<bool> &cancel,
              const std::vector<CurveAnswers> &known = {});

} // namespace plotpoints

#include "calculator/sampling.h"

#include "engine/numbertext.h"
#include "engine/reporter.h"

#include <algorithm>
#include <cmath>

namespace calculator {

namespace {

// Keeps the first message of one evaluation instead of showing it.
class FirstMessage : public engine::Reporter
{
public:
    void show(const std::string &text, bool) override
    {
        if (!shown) {
            first = text;
            shown = true;
        }
    }
    std::string first;
    bool shown = false;
};

// How finely a bend or a jump is followed, and how much extra work that may take.
constexpr int kDeepestSplit = 12;
constexpr int kExtraEvaluationsPerColumn = 8;
// A jump still this large (as a share of the value range) across the narrowest split is a
// pole or a step, not a steep stretch of curve.
constexpr double kJumpShare = 0.05;

// One evaluation for the curve, its message noted when it comes at the smallest X so far.
// Once cancelled, no more evaluations: every further point comes back without an answer, so
// the loops run out quickly and what was drawn before stays.
PointValue evaluateFor(const CurveRequest &request, Curve &curve, PointEvaluator &evaluator,
                       double x)
{
    if (curve.cancelled || (request.cancel && request.cancel->load(std::memory_order_relaxed))) {
        curve.cancelled = true;
        return {};
    }
    PointValue point = evaluator.at(x);
    ++curve.evaluations;
    curve.tally.noteMessage(x, point);
    if (request.progress)
        request.progress(curve.evaluations,
                         std::size_t(request.columns) * (kExtraEvaluationsPerColumn + 1) + 1);
    return point;
}

struct Node
{
    double x;
    std::optional<double> y;
    bool breakBefore = false;
};

class Refiner
{
public:
    Refiner(const CurveRequest &request, PointEvaluator &evaluator, Curve &curve, ValueRange shown,
            double tolerance, std::size_t budget)
        : m_request(request), m_evaluator(evaluator), m_curve(curve), m_shown(shown),
          m_tolerance(tolerance), m_budget(budget)
    {}

    // a is already in nodes; appends the points found between a and b, then b.
    void link(const Node &a, Node b, int depth, std::vector<Node> &nodes)
    {
        if (!needsLook(a, b)) {
            nodes.push_back(b);
            return;
        }
        if (depth >= kDeepestSplit || m_budget == 0) {
            b.breakBefore = a.y && b.y && jumps(*a.y, *b.y);
            nodes.push_back(b);
            return;
        }
        --m_budget;
        const double x = a.x + (b.x - a.x) / 2;
        const Node middle{x, evaluateFor(m_request, m_curve, m_evaluator, x).value};
        if (a.y && b.y && middle.y && std::abs(*middle.y - (*a.y + *b.y) / 2) <= m_tolerance) {
            nodes.push_back(middle);
            nodes.push_back(b);
            return;
        }
        link(a, middle, depth + 1, nodes);
        link(middle, b, depth + 1, nodes);
    }

private:
    // Inside a gap there is nothing to draw, and a stretch wholly above or below the shown
    // range is cut away by the chart anyway.
    bool needsLook(const Node &a, const Node &b) const
    {
        if (!a.y && !b.y)
            return false;
        if (a.y && b.y) {
            const bool bothAbove = *a.y > m_shown.high && *b.y > m_shown.high;
            const bool bothBelow = *a.y < m_shown.low && *b.y < m_shown.low;
            return !bothAbove && !bothBelow;
        }
        return true;
    }

    bool jumps(double ya, double yb) const
    {
        return std::abs(yb - ya) > kJumpShare * (m_shown.high - m_shown.low);
    }

    const CurveRequest &m_request;
    PointEvaluator &m_evaluator;
    Curve &m_curve;
    ValueRange m_shown;
    double m_tolerance;
    std::size_t m_budget;
};

std::vector<CurvePiece> piecesOf(const std::vector<Node> &nodes)
{
    std::vector<CurvePiece> pieces;
    CurvePiece current;
    auto close = [&] {
        if (!current.empty())
            pieces.push_back(std::move(current));
        current.clear();
    };
    for (const Node &node : nodes) {
        if (!node.y || node.breakBefore)
            close();
        if (node.y)
            current.push_back({node.x, *node.y});
    }
    close();
    return pieces;
}

std::string oneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

std::string variableText(double x)
{
    return engine::withoutExponentSign(engine::numberText(x));
}

PointEvaluator::PointEvaluator(Calculator &calculator, std::string formula, std::string y,
                               std::string z)
    : m_calculator(calculator), m_formula(std::move(formula)), m_y(std::move(y)), m_z(std::move(z))
{}

PointValue PointEvaluator::at(double x)
{
    FirstMessage messages;
    const Evaluation result =
        m_calculator.evaluateWith(m_formula, {variableText(x), m_y, m_z}, messages);
    PointValue point;
    point.cutShort = result.cutShort;
    point.message = oneLine(messages.first);
    // The answer of 1/0 is 0 after its message; counting it as 0 would draw a false point.
    if (messages.shown)
        return point;
    const std::optional<double> value = engine::strictRead(result.answer);
    if (value && std::isfinite(*value)) {
        point.value = value;
        point.answer = result.answer;
    }
    return point;
}

ValueRange automaticRange(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // The middle nine tenths set the scale; values far beyond it are the spikes of poles.
    const double lowEdge = values[values.size() / 20];
    const double highEdge = values[values.size() - 1 - values.size() / 20];
    const double bulk = highEdge - lowEdge;
    double low = std::max(values.front(), lowEdge - bulk);
    double high = std::min(values.back(), highEdge + bulk);
    if (high - low <= 1e-12 * std::max(1.0, std::abs(high))) {
        const double half = std::max(1.0, std::abs(high) / 10);
        return {low - half, high + half};
    }
    const double margin = (high - low) / 20;
    return {low - margin, high + margin};
}

namespace {

// One point per pixel column, both ends included exactly.
std::vector<Node> sampleGrid(PointEvaluator &evaluator, const CurveRequest &request, Curve &curve,
                             std::vector<double> &values)
{
    const std::size_t columns = std::size_t(request.columns);
    const double width = request.to - request.from;
    std::vector<Node> grid;
    grid.reserve(columns + 1);
    for (std::size_t k = 0; k <= columns; ++k) {
        const double x = k == columns ? request.to : request.from + width * double(k) / columns;
        const PointValue point = evaluateFor(request, curve, evaluator, x);
        curve.tally.count(x, point);
        if (point.value)
            values.push_back(*point.value);
        grid.push_back({x, point.value});
    }
    return grid;
}

// The grid bends no more than tolerance at point i: its value lies on the line between its
// neighbours'. The ends have one neighbour and take the word of the point beside them.
bool straightAt(const std::vector<Node> &grid, std::size_t i, double tolerance)
{
    if (grid.size() < 3)
        return false;
    i = std::clamp<std::size_t>(i, 1, grid.size() - 2);
    const Node &before = grid[i - 1], &at = grid[i], &after = grid[i + 1];
    return before.y && at.y && after.y && std::abs(*at.y - (*before.y + *after.y) / 2) <= tolerance;
}

} // namespace

Curve sampleCurve(PointEvaluator &evaluator, const CurveRequest &request)
{
    Curve curve;
    if (!(request.to > request.from) || request.columns < 1)
        return curve;
    std::vector<double> values;
    const std::vector<Node> grid = sampleGrid(evaluator, request, curve, values);
    curve.autoRange = automaticRange(std::move(values));
    const ValueRange shown = request.valueRange.value_or(curve.autoRange);
    const double tolerance = (shown.high - shown.low) / std::max(1, request.rows);
    Refiner bends(request, evaluator, curve, shown, tolerance,
                  std::size_t(request.columns) * kExtraEvaluationsPerColumn);
    std::vector<Node> nodes{grid.front()};
    for (std::size_t k = 1; k < grid.size(); ++k) {
        // Where the grid runs straight on both ends of a column nothing is hidden between.
        if (straightAt(grid, k - 1, tolerance) && straightAt(grid, k, tolerance))
            nodes.push_back(grid[k]);
        else
            bends.link(grid[k - 1], grid[k], 0, nodes);
    }
    curve.pieces = piecesOf(nodes);
    return curve;
}

void PointTally::count(double x, const PointValue &point)
{
    ++points;
    withoutAnswer += !point.value;
    cutShort += point.cutShort;
    noteMessage(x, point);
}

void PointTally::noteMessage(double x, const PointValue &point)
{
    if (!point.message.empty() && (firstMessage.empty() || x < firstMessageX)) {
        firstMessage = point.message;
        firstMessageX = x;
    }
}

std::string tallySummary(const PointTally &tally)
{
    std::string text;
    if (tally.withoutAnswer == 0)
        text = "All " + std::to_string(tally.points) + " points have an answer.";
    else
        text = std::to_string(tally.withoutAnswer) + " of " + std::to_string(tally.points) +
               " points have no answer.";
    if (!tally.firstMessage.empty())
        text += " First message, at X=" + engine::numberText(tally.firstMessageX) + ": " +
                tally.firstMessage;
    if (tally.cutShort > 0)
        text += " " + std::to_string(tally.cutShort) +
                " points were cut short by the limit on stored-formula work.";
    return text;
}

std::string curveSummary(const Curve &curve)
{
    return tallySummary(curve.tally);
}

} // namespace calculator

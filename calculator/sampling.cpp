#include "calculator/sampling.h"

#include "calculator/decimalgrid.h"
#include "calculator/readingcheck.h"
#include "calculator/silentreporter.h"
#include "engine/errorcatalogue.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace calculator {

namespace {

// How finely a bend or a jump is followed, and how much extra work that may take.
constexpr int kDeepestSplit = 12;
constexpr int kExtraEvaluationsPerColumn = 8;
// A jump across a span, in pixel rows, is a break or a riser when it keeps at least this share
// of itself each time the span is halved, for this many halvings in a row: a continuous
// curve's jump halves with its span. Below kLeastJumpRows nothing is to be seen.
constexpr double kKeptShare = 0.75;
constexpr int kSteadyHalvings = 4;
constexpr double kLeastJumpRows = 2;
// A jump that grew this much while its span narrowed is a pole; so is one that reaches this
// many view heights beyond the view. Any other lasting jump is a step, drawn as its riser.
constexpr double kPoleGrowth = 2;
constexpr double kBandHeights = 2;

std::string oneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// A long formula or message would fill the summary: its start is enough to recognise it.
std::string shortened(const std::string &text)
{
    constexpr std::size_t kLongest = 80;
    if (text.size() <= kLongest)
        return text;
    std::size_t cut = kLongest - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return text.substr(0, cut) + "...";
}

} // namespace

std::string summaryMessage(const PointValue &point)
{
    return point.errorCode != 0 ? engine::explanationOfCode(point.errorCode) : point.message;
}

std::string variableText(double x)
{
    return engine::withoutExponentSign(engine::numberText(x));
}

PointEvaluator::PointEvaluator(Calculator &calculator, std::string formula, std::string y,
                               std::string z)
    : m_calculator(calculator), m_formula(std::move(formula)), m_y(std::move(y)), m_z(std::move(z)),
      m_oneNumberFormula(withXAsOneNumber(m_formula)), m_xFollowsDigit(xFollowsDigit(m_formula)),
      m_unsignedReadsAlike(unsignedXReadsAlike(m_formula))
{}

PointValue PointEvaluator::at(double x)
{
    return evaluate(m_formula, x);
}

PointValue PointEvaluator::evaluate(const std::string &formula, double x)
{
    // A point's messages are kept with it, never shown: the evaluation's failures say them.
    SilentReporter silent;
    const Evaluation result =
        m_calculator.evaluateWith(formula, {variableText(x), m_y, m_z}, silent);
    PointValue point;
    point.cutShort = result.cutShort;
    // The answer of 1/0 is 0 after its message; counting it as 0 would draw a false point.
    if (!result.failures.empty()) {
        const engine::Failure &first = result.failures.front();
        point.message = oneLine(first.message);
        point.errorCode = engine::catalogueEntry(first.kind).number;
        return point;
    }
    const std::optional<double> value = engine::strictRead(result.answer);
    if (value && std::isfinite(*value)) {
        point.value = value;
        point.answer = result.answer;
    }
    return point;
}

bool PointEvaluator::checksReadingAt(double x) const
{
    return checksReadings() && !(m_unsignedReadsAlike && !std::signbit(x));
}

std::optional<Misreading> PointEvaluator::misreadingAt(double x, const PointValue &point)
{
    if (!checksReadingAt(x))
        return std::nullopt;
    PointValue asOneNumber = evaluate(m_oneNumberFormula, x);
    bool differs = false;
    if (point.value && asOneNumber.value)
        differs = point.answer != asOneNumber.answer;
    else if (asOneNumber.value)
        differs = true; // a message, or a text that is no number ('sin -1' names asin)
    else if (point.value)
        differs = m_xFollowsDigit && !asOneNumber.message.empty();
    if (!differs)
        return std::nullopt;
    return Misreading{x, m_formula, readingWith(m_formula, variableText(x)), point,
                      std::move(asOneNumber)};
}

namespace {

// low..high with margin on either side, for answers up to the ends of the double range too:
// the margins stop at the largest number and are left off where the height would pass it, and
// a range taller than the largest number keeps its middle. So the ends and the height stay
// numbers to measure pixel rows in and to write in the boxes.
ValueRange withMargins(double low, double high, double margin)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    const double below = std::max(low - margin, -kLargest);
    const double above = std::min(high + margin, kLargest);
    if (std::isfinite(above - below))
        return {below, above};
    if (std::isfinite(high - low))
        return {low, high};
    return {std::max(low, -kLargest / 2), std::min(high, kLargest / 2)};
}

} // namespace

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
    if (high - low <= 1e-12 * std::max(1.0, std::abs(high)))
        return withMargins(low, high, std::max(1.0, std::abs(high) / 10));
    return withMargins(low, high, (high - low) / 20);
}

namespace {

struct Node
{
    double x;
    std::optional<double> y;
    bool breakBefore = false;
};

// The stretch between two nodes, as the refinement halves it.
struct Span
{
    std::size_t left;
    std::size_t right;
    int depth = 0;
    double jump = 0;       // |change of value| in pixel rows; 0 when an end has no value
    int steady = 0;        // halvings in a row that left the jump as large as it was
    double steadyFrom = 0; // the jump before the first of them
    bool split = false;
};

// Every evaluation of one sampling: counted, told to progress, and none once cancelled.
class Evaluations
{
public:
    Evaluations(PointEvaluator &evaluator, const CurveRequest &request, Curve &curve,
                std::size_t expected)
        : m_evaluator(evaluator), m_request(request), m_curve(curve), m_expected(expected)
    {}

    // Nothing once cancelled: what was worked out so far stays, and no more is started.
    bool go()
    {
        if (m_request.cancel && m_request.cancel->load(std::memory_order_relaxed))
            m_curve.cancelled = true;
        return !m_curve.cancelled;
    }

    PointValue at(double x)
    {
        PointValue point = m_evaluator.at(x);
        done();
        return point;
    }

    std::optional<Misreading> misreadingAt(double x, const PointValue &point)
    {
        if (!m_evaluator.checksReadingAt(x))
            return std::nullopt;
        std::optional<Misreading> misreading = m_evaluator.misreadingAt(x, point);
        done();
        return misreading;
    }

private:
    void done()
    {
        ++m_curve.evaluations;
        if (m_request.progress)
            m_request.progress(m_curve.evaluations, m_expected);
    }

    PointEvaluator &m_evaluator;
    const CurveRequest &m_request;
    Curve &m_curve;
    std::size_t m_expected;
};

// The grid, each point counted in the tally and, where the formula may read differently
// with X as one number, checked for that.
std::vector<Node> sampleGrid(const DecimalGrid &grid, bool checkReadings, Evaluations &evaluations,
                             PointTally &tally)
{
    std::vector<Node> nodes;
    nodes.reserve(grid.count);
    for (std::size_t k = 0; k < grid.count && evaluations.go(); ++k) {
        const double x = grid.at(k);
        PointValue point = evaluations.at(x);
        tally.count(x, point);
        if (checkReadings && evaluations.go())
            if (std::optional<Misreading> misreading = evaluations.misreadingAt(x, point))
                tally.countMisreading(std::move(*misreading));
        nodes.push_back({x, point.value});
    }
    return nodes;
}

// More points where the grid hides a bend, a jump or the edge of a gap: the spans that look
// worst in pixel rows are halved first, wherever they lie, until the budget is spent.
class Refiner
{
public:
    Refiner(std::vector<Node> grid, ValueRange shown, int rows, Evaluations &evaluations)
        : m_nodes(std::move(grid)), m_shown(shown),
          m_rowHeight((shown.high - shown.low) / std::max(1, rows)), m_rows(std::max(1, rows)),
          m_evaluations(evaluations)
    {
        for (std::size_t k = 1; k < m_nodes.size(); ++k)
            addGridSpan(k);
    }

    void run(std::size_t budget)
    {
        while (budget > 0 && !m_queue.empty()) {
            const std::size_t index = m_queue.top().second;
            m_queue.pop();
            if (!split(index))
                return;
            --budget;
        }
    }

    std::vector<CurvePiece> pieces() const;

private:
    // Nothing of a stretch wholly above or below the view is seen, whether cut or joined.
    bool outOfViewOnOneSide(double ya, double yb) const
    {
        return (ya > m_shown.high && yb > m_shown.high) || (ya < m_shown.low && yb < m_shown.low);
    }

    double rowsBetween(double a, double b) const { return std::abs(b - a) / m_rowHeight; }

    // How far y is from the middle line of the grid's neighbours at i, in rows; nothing when
    // one of the three has no value. The ends take the word of the point beside them.
    std::optional<double> bendAt(std::size_t i) const
    {
        if (m_nodes.size() < 3)
            return std::nullopt;
        i = std::clamp<std::size_t>(i, 1, m_nodes.size() - 2);
        const Node &before = m_nodes[i - 1], &at = m_nodes[i], &after = m_nodes[i + 1];
        if (!before.y || !at.y || !after.y)
            return std::nullopt;
        return rowsBetween(*at.y, (*before.y + *after.y) / 2);
    }

    void addGridSpan(std::size_t k)
    {
        Span span{k - 1, k};
        span.jump = jumpOf(span);
        const std::optional<double> bendBefore = bendAt(k - 1), bendAfter = bendAt(k);
        // Where the grid runs straight on both ends of a span nothing is hidden between.
        if (bendBefore && bendAfter && *bendBefore <= 1 && *bendAfter <= 1) {
            m_spans.push_back(span);
            return;
        }
        add(span, std::max(bendBefore.value_or(0), bendAfter.value_or(0)));
    }

    double jumpOf(const Span &span) const
    {
        const Node &a = m_nodes[span.left], &b = m_nodes[span.right];
        return a.y && b.y ? rowsBetween(*a.y, *b.y) : 0;
    }

    // How much a span is worth a look, in rows; nothing when no point of it would be seen.
    std::optional<double> worth(const Span &span, double bend) const
    {
        const Node &a = m_nodes[span.left], &b = m_nodes[span.right];
        if (!a.y && !b.y)
            return std::nullopt;
        if (!a.y || !b.y)
            return double(m_rows); // the edge of a gap, found as closely as a jump
        const double worst = std::max(span.jump, bend);
        if (outOfViewOnOneSide(*a.y, *b.y) || worst <= 1)
            return std::nullopt;
        return worst;
    }

    void add(const Span &span, double bend)
    {
        m_spans.push_back(span);
        if (span.depth >= kDeepestSplit)
            return;
        if (const std::optional<double> priority = worth(span, bend))
            m_queue.push({*priority, m_spans.size() - 1});
    }

    void addHalf(const Span &parent, std::size_t left, std::size_t right, double bend)
    {
        Span half{left, right, parent.depth + 1};
        half.jump = jumpOf(half);
        if (parent.jump >= kLeastJumpRows && half.jump >= kKeptShare * parent.jump) {
            half.steady = parent.steady + 1;
            half.steadyFrom = parent.steady > 0 ? parent.steadyFrom : parent.jump;
        }
        add(half, bend);
    }

    // False when cancelled before the point was worked out.
    bool split(std::size_t index)
    {
        const Span span = m_spans[index];
        const Node a = m_nodes[span.left], b = m_nodes[span.right];
        const double x = a.x + (b.x - a.x) / 2;
        if (!(x > a.x && x < b.x))
            return true; // no double lies between
        if (!m_evaluations.go())
            return false;
        m_spans[index].split = true;
        m_nodes.push_back({x, m_evaluations.at(x).value});
        const std::size_t middle = m_nodes.size() - 1;
        const std::optional<double> y = m_nodes[middle].y;
        double bend = 0;
        if (a.y && b.y && y) {
            const double off = rowsBetween(*y, (*a.y + *b.y) / 2);
            if (off <= 1) { // straight within a row: both halves are drawn as they are
                m_spans.push_back({span.left, middle, span.depth + 1});
                m_spans.push_back({middle, span.right, span.depth + 1});
                return true;
            }
            bend = off / 4; // a bend's offset shrinks by four with each halving
        }
        addHalf(span, span.left, middle, bend);
        addHalf(span, middle, span.right, bend);
        return true;
    }

    bool beyondBand(double y) const
    {
        const double height = m_shown.high - m_shown.low;
        return y > m_shown.high + kBandHeights * height || y < m_shown.low - kBandHeights * height;
    }

    // A jump that lasted through the halvings is cut when it is a pole; a step keeps its riser.
    // A span the budget left unexamined is joined.
    bool cuts(const Span &span) const
    {
        const Node &a = m_nodes[span.left], &b = m_nodes[span.right];
        if (!a.y || !b.y || span.steady < kSteadyHalvings || outOfViewOnOneSide(*a.y, *b.y))
            return false;
        return span.jump >= kPoleGrowth * span.steadyFrom || beyondBand(*a.y) || beyondBand(*b.y);
    }

    std::vector<Node> m_nodes;
    std::vector<Span> m_spans;
    std::priority_queue<std::pair<double, std::size_t>> m_queue;
    ValueRange m_shown;
    double m_rowHeight;
    int m_rows;
    Evaluations &m_evaluations;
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

std::vector<CurvePiece> Refiner::pieces() const
{
    if (m_spans.empty())
        return piecesOf(m_nodes);
    std::vector<const Span *> spans;
    for (const Span &span : m_spans)
        if (!span.split)
            spans.push_back(&span);
    std::sort(spans.begin(), spans.end(), [this](const Span *a, const Span *b) {
        return m_nodes[a->left].x < m_nodes[b->left].x;
    });
    std::vector<Node> nodes{m_nodes[spans.front()->left]};
    nodes.reserve(spans.size() + 1);
    for (const Span *span : spans) {
        nodes.push_back(m_nodes[span->right]);
        nodes.back().breakBefore = cuts(*span);
    }
    return piecesOf(nodes);
}

} // namespace

Curve sampleCurve(PointEvaluator &evaluator, const CurveRequest &request)
{
    Curve curve;
    if (const std::optional<std::string> problem = checkPlotRange(request.from, request.to)) {
        curve.rangeProblem = *problem;
        return curve;
    }
    if (request.columns < 1)
        return curve;
    const DecimalGrid grid = plotGrid(request.from, request.to, request.columns);
    const bool checkReadings = evaluator.checksReadings();
    const std::size_t budget = std::size_t(request.columns) * kExtraEvaluationsPerColumn;
    Evaluations evaluations(evaluator, request, curve,
                            grid.count * (checkReadings ? 2 : 1) + budget);
    std::vector<Node> nodes = sampleGrid(grid, checkReadings, evaluations, curve.tally);
    std::vector<double> values;
    values.reserve(nodes.size());
    for (const Node &node : nodes)
        if (node.y)
            values.push_back(*node.y);
    curve.autoRange = automaticRange(std::move(values));
    ValueRange shown = request.valueRange.value_or(curve.autoRange);
    if (!(shown.high - shown.low > 0) || !std::isfinite(shown.high - shown.low))
        shown = curve.autoRange; // no pixel rows to measure in
    Refiner refiner(std::move(nodes), shown, request.rows, evaluations);
    refiner.run(budget);
    curve.pieces = refiner.pieces();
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
        firstMessage = summaryMessage(point);
        firstMessageX = x;
    }
}

void PointTally::countMisreading(Misreading misreading)
{
    ++misread;
    if (!firstMisread || misreading.x < firstMisread->x)
        firstMisread = std::move(misreading);
}

namespace {

// " = 5" for an answer, ": Wrong Format ..." for a message.
std::string outcome(const PointValue &point)
{
    if (point.value)
        return " = " + point.answer;
    if (point.message.empty())
        return ", which gives no number";
    return ": " + shortened(summaryMessage(point));
}

} // namespace

std::string misreadingSentence(std::size_t points, const Misreading &first)
{
    std::string text = "At " + std::to_string(points) + (points == 1 ? " point" : " points") +
                       " X's digits join the text around it: at X=" + engine::numberText(first.x) +
                       ", " + shortened(first.formula) + " reads " + shortened(first.reading) +
                       outcome(first.asRead) + "; with X as one number, (X), it ";
    if (first.asOneNumber.value)
        text += "is " + first.asOneNumber.answer;
    else
        text += "is refused: " + shortened(summaryMessage(first.asOneNumber));
    return text + ".";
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
    std::string more;
    if (tally.cutShort > 0)
        more += " " + std::to_string(tally.cutShort) +
                " points were cut short by the limit on stored-formula work.";
    if (tally.firstMisread)
        more += " " + misreadingSentence(tally.misread, *tally.firstMisread);
    // Most messages end without a full stop; the next sentence must not run on from one.
    if (!more.empty() && !text.empty() &&
        std::string_view(".!?").find(text.back()) == std::string_view::npos)
        text += '.';
    return text + more;
}

std::string curveSummary(const Curve &curve)
{
    if (!curve.rangeProblem.empty())
        return curve.rangeProblem;
    return tallySummary(curve.tally);
}

} // namespace calculator

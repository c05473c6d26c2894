#include "calculator/sampling.h"

#include "calculator/decimalgrid.h"
#include "calculator/readingcheck.h"
#include "calculator/silentreporter.h"
#include "engine/errorcatalogue.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <chrono>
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

void CurveSketch::put(double x, std::optional<double> y)
{
    const std::lock_guard lock(m_mutex);
    m_points[x] = y;
    ++m_version;
}

std::size_t CurveSketch::version() const
{
    const std::lock_guard lock(m_mutex);
    return m_version;
}

std::vector<CurvePiece> CurveSketch::pieces(const ValueRange &shown) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<CurvePiece> pieces;
    CurvePiece current;
    auto close = [&] {
        if (!current.empty())
            pieces.push_back(std::move(current));
        current.clear();
    };
    for (const auto &[x, y] : m_points) {
        if (!y) {
            close();
            continue;
        }
        if (!current.empty()) {
            const double before = current.back().y;
            if ((before > shown.high && *y < shown.low) || (before<shown.low && * y> shown.high))
                close();
        }
        current.push_back({x, *y});
    }
    close();
    return pieces;
}

namespace {

struct Node
{
    double x;
    std::optional<double> y;
    bool breakBefore = false;
    bool onGrid = false;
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

// Every evaluation of one sampling, from whichever thread makes it: counted, told to progress
// and the sketch, and none once cancelled.
class Evaluations
{
public:
    Evaluations(const CurveRequest &request, std::size_t expected)
        : m_request(request), m_expected(expected)
    {}

    // Nothing once cancelled: what was worked out so far stays, and no more is started.
    bool go()
    {
        if (m_request.cancel && m_request.cancel->load(std::memory_order_relaxed))
            m_cancelled = true;
        return !m_cancelled;
    }
    bool cancelled() const { return m_cancelled; }
    std::size_t count() const { return m_done; }
    // Points go into the request's sketch as they come only from then on: only work long
    // enough for a sketch to be drawn of it takes the sketch's lock, which every thread shares.
    void sketchFromNow() { m_sketching = m_request.sketch != nullptr; }
    void sketch(double x, std::optional<double> y)
    {
        if (m_sketching)
            m_request.sketch->put(x, y);
    }

    PointValue at(PointEvaluator &evaluator, double x)
    {
        PointValue point = evaluator.at(x);
        sketch(x, point.value);
        done();
        return point;
    }

    std::optional<Misreading> misreadingAt(PointEvaluator &evaluator, double x,
                                           const PointValue &point)
    {
        if (!evaluator.checksReadingAt(x))
            return std::nullopt;
        std::optional<Misreading> misreading = evaluator.misreadingAt(x, point);
        done();
        return misreading;
    }

private:
    void done()
    {
        const std::size_t now = ++m_done;
        if (m_request.progress)
            m_request.progress(now, m_expected);
    }

    const CurveRequest &m_request;
    std::size_t m_expected;
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_cancelled{false};
    bool m_sketching = false; // set while only the caller's thread works
};

// How many of the grid's first points are timed, and how much work the rest must make on one
// thread before they are spread over the workers: handing them out has a cost of its own (a
// calculator for each thread, and their waking).
constexpr std::size_t kTimedPoints = 8;
constexpr double kWorthSpreadingSeconds = 0.02;
// Work that takes longer than this is sketched as it goes; a window draws its sketch every
// 150 ms.
constexpr double kWorthSketchingSeconds = 0.1;

// The indexes 0 to count - 1, the ends first, then the middle, then the quarters and so on:
// points worked out in this order draw the whole width coarsely at once and then finer.
std::vector<std::size_t> coarseFirst(std::size_t count)
{
    std::vector<std::size_t> order;
    order.reserve(count);
    if (count == 0)
        return order;
    order.push_back(0);
    if (count > 1)
        order.push_back(count - 1);
    std::size_t stride = 1;
    while (stride * 2 < count - 1)
        stride *= 2;
    for (; stride >= 1; stride /= 2)
        for (std::size_t k = stride; k < count - 1; k += 2 * stride)
            order.push_back(k);
    return order;
}

struct SampledGrid
{
    std::vector<Node> nodes;    // in X order, those worked out
    std::vector<TableRow> rows; // the same points with what they gave
    double secondsPerPoint = 0; // on one worker
};

// The grid, each point counted in the tally and, where the formula may read differently
// with X as one number, checked for that; spread over the workers, coarse points first.
SampledGrid sampleGrid(const DecimalGrid &grid, bool checkReadings, Workers &workers,
                       Evaluations &evaluations, PointTally &tally)
{
    SampledGrid sampled;
    const std::vector<std::size_t> order = coarseFirst(grid.count);
    std::vector<std::optional<TableRow>> rows(grid.count);
    const auto point = [&](std::size_t task, PointEvaluator &evaluator) {
        if (!evaluations.go())
            return;
        const std::size_t k = order[task];
        const double x = grid.at(k);
        TableRow row{x, evaluations.at(evaluator, x), std::nullopt};
        if (checkReadings) {
            // Kept only with its second reading, as a table row would have it.
            if (!evaluations.go())
                return;
            row.misreading = evaluations.misreadingAt(evaluator, x, row.point);
        }
        rows[k] = std::move(row);
    };
    // The first points on this thread alone, timed: the rest are spread over the workers only
    // when the work they make is worth handing out.
    const std::size_t first = std::min(grid.count, kTimedPoints);
    const auto start = std::chrono::steady_clock::now();
    workers.share(first, 1, point);
    const std::chrono::duration<double> timed = std::chrono::steady_clock::now() - start;
    const double perPoint = timed.count() / double(std::max<std::size_t>(1, first));
    const double rest = perPoint * double(grid.count - first);
    const bool spread = rest > kWorthSpreadingSeconds;
    if (rest / double(spread ? workers.count() : 1) > kWorthSketchingSeconds) {
        evaluations.sketchFromNow();
        for (const std::optional<TableRow> &row : rows)
            if (row)
                evaluations.sketch(row->x, row->point.value);
    }
    workers.share(
        grid.count - first, spread ? workers.count() : 1,
        [&](std::size_t task, PointEvaluator &evaluator) { point(first + task, evaluator); });
    sampled.secondsPerPoint = perPoint;
    sampled.nodes.reserve(grid.count);
    sampled.rows.reserve(grid.count);
    for (std::optional<TableRow> &row : rows) {
        if (!row)
            continue;
        tally.count(row->x, row->point);
        if (row->misreading)
            tally.countMisreading(*row->misreading);
        sampled.nodes.push_back({row->x, row->point.value, false, true});
        sampled.rows.push_back(std::move(*row));
    }
    return sampled;
}

// How many rows apart a hole's neighbours may be, and their neighbours beside them: the curve
// runs on through it, no pole.
constexpr double kHoleRows = 2;

// More points where the grid hides a bend, a jump or the edge of a gap: the spans that look
// worst in pixel rows are halved first, wherever they lie, until the budget is spent.
class Refiner
{
public:
    Refiner(std::vector<Node> grid, ValueRange shown, int rows, double narrowest,
            Evaluations &evaluations, Workers &workers, std::size_t batch)
        : m_nodes(std::move(grid)), m_shown(shown), m_narrowest(narrowest),
          m_rowHeight((shown.high - shown.low) / std::max(1, rows)), m_rows(std::max(1, rows)),
          m_evaluations(evaluations), m_workers(workers), m_batch(std::max<std::size_t>(1, batch))
    {
        for (std::size_t k = 1; k < m_nodes.size(); ++k)
            addGridSpan(k);
    }

    // The worst spans are halved, as many at once as the batch holds, until the budget is
    // spent or the work cancelled.
    void run(std::size_t budget)
    {
        while (budget > 0 && !m_queue.empty()) {
            std::vector<std::pair<std::size_t, double>> batch; // span, X of its middle
            while (batch.size() < m_batch && batch.size() < budget && !m_queue.empty()) {
                const std::size_t index = m_queue.top().second;
                m_queue.pop();
                const Node &a = m_nodes[m_spans[index].left], &b = m_nodes[m_spans[index].right];
                const double x = a.x + (b.x - a.x) / 2;
                if (x > a.x && x < b.x)
                    batch.emplace_back(index, x);
                else
                    --budget; // no double lies between
            }
            if (batch.empty())
                continue;
            if (!m_evaluations.go())
                return;
            std::vector<std::optional<PointValue>> values(batch.size());
            m_workers.run(batch.size(), [&](std::size_t task, PointEvaluator &evaluator) {
                if (m_evaluations.go())
                    values[task] = m_evaluations.at(evaluator, batch[task].second);
            });
            for (std::size_t i = 0; i < batch.size(); ++i)
                if (values[i]) {
                    split(batch[i].first, batch[i].second, values[i]->value);
                    if (m_keepAnswers)
                        m_answers.push_back({batch[i].second, std::move(*values[i]), std::nullopt});
                    --budget;
                }
            if (m_evaluations.cancelled())
                return;
        }
    }

    // What the points worked out gave, in the order they came; kept only when asked for.
    void keepAnswers() { m_keepAnswers = true; }
    std::vector<TableRow> takeAnswers() { return std::move(m_answers); }

    // The nodes in X order, each marked where the line breaks before it.
    std::vector<Node> drawnNodes() const;
    // The places without an answer that the curve runs through on both sides.
    std::vector<CurvePoint> holes(const std::vector<Node> &nodes) const;
    // bulk widened to hold every grid answer of nodes but those of a spike beside a pole.
    ValueRange holdingRange(const std::vector<Node> &nodes, const ValueRange &bulk) const;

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

    // Below a sixteenth of a pixel column a span shows nothing more of a bend or a riser until
    // the view is zoomed in by as much. A fast formula's risers are followed further, so that
    // they stay sharp in a zoom before its points are worked out afresh; a slow one's work is
    // spared (0 for no limit).
    bool narrow(const Span &span) const
    {
        return m_nodes[span.right].x - m_nodes[span.left].x < m_narrowest;
    }

    // Whether halving the span further could still tell a pole from a step: only while a
    // jump has lasted through some halvings but not yet through enough of them. The edge of a
    // gap is followed to the end, for the holes and the poles beside it.
    bool settled(const Span &span) const
    {
        const Node &a = m_nodes[span.left], &b = m_nodes[span.right];
        return a.y && b.y && (span.jump < kLeastJumpRows || span.steady >= kSteadyHalvings);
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
        if (span.depth >= kDeepestSplit || (narrow(span) && settled(span)))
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

    // The span at index halved at x, where the formula gave y.
    void split(std::size_t index, double x, std::optional<double> y)
    {
        const Span span = m_spans[index];
        const Node a = m_nodes[span.left], b = m_nodes[span.right];
        m_spans[index].split = true;
        m_nodes.push_back({x, y});
        const std::size_t middle = m_nodes.size() - 1;
        double bend = 0;
        if (a.y && b.y && y) {
            const double off = rowsBetween(*y, (*a.y + *b.y) / 2);
            if (off <= 1) { // straight within a row: both halves are drawn as they are
                m_spans.push_back({span.left, middle, span.depth + 1});
                m_spans.push_back({middle, span.right, span.depth + 1});
                return;
            }
            bend = off / 4; // a bend's offset shrinks by four with each halving
        }
        addHalf(span, span.left, middle, bend);
        addHalf(span, middle, span.right, bend);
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

    // Whether the answers of nodes from `edge` on, walking by step (1 or -1) away from a place
    // without an answer, grow there without bound: each jump towards it, as the points close
    // in by halves, larger than the one before, by kPoleGrowth over kSteadyHalvings of them.
    bool blowsUpTowards(const std::vector<Node> &nodes, std::size_t edge, int step) const
    {
        std::vector<double> values;
        for (std::size_t i = edge; values.size() <= std::size_t(kSteadyHalvings) && nodes[i].y;
             i += step) {
            values.push_back(*nodes[i].y);
            if ((step < 0 && i == 0) || (step > 0 && i + 1 == nodes.size()))
                break;
        }
        if (values.size() <= std::size_t(kSteadyHalvings))
            return false;
        for (std::size_t k = 1; k + 1 < values.size(); ++k)
            if (std::abs(values[k - 1] - values[k]) < std::abs(values[k] - values[k + 1]))
                return false;
        const double nearest = std::abs(values[0] - values[1]);
        const double farthest = std::abs(values[values.size() - 2] - values.back());
        return nearest > 0 && nearest >= kPoleGrowth * farthest;
    }

    std::vector<Node> m_nodes;
    std::vector<Span> m_spans;
    std::priority_queue<std::pair<double, std::size_t>> m_queue;
    ValueRange m_shown;
    double m_narrowest; // the narrowest span in X split once its jump is told, 0 for none
    double m_rowHeight;
    int m_rows;
    Evaluations &m_evaluations;
    Workers &m_workers;
    std::size_t m_batch;
    bool m_keepAnswers = false;
    std::vector<TableRow> m_answers;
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

std::vector<Node> Refiner::drawnNodes() const
{
    if (m_spans.empty())
        return m_nodes;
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
    return nodes;
}

std::vector<CurvePoint> Refiner::holes(const std::vector<Node> &nodes) const
{
    std::vector<CurvePoint> holes;
    for (std::size_t i = 2; i + 2 < nodes.size(); ++i) {
        const Node &a2 = nodes[i - 2], &a = nodes[i - 1], &at = nodes[i], &b = nodes[i + 1],
                   &b2 = nodes[i + 2];
        if (at.y || !a.y || !b.y || !a2.y || !b2.y || a.breakBefore || b2.breakBefore)
            continue;
        // Close in value on both sides, and no steeper at the hole than beside it.
        if (rowsBetween(*a.y, *b.y) > kHoleRows || rowsBetween(*a2.y, *a.y) > kHoleRows ||
            rowsBetween(*b.y, *b2.y) > kHoleRows || beyondBand(*a.y) || beyondBand(*b.y))
            continue;
        holes.push_back({at.x, *a.y + (*b.y - *a.y) * (at.x - a.x) / (b.x - a.x)});
    }
    return holes;
}

ValueRange Refiner::holdingRange(const std::vector<Node> &nodes, const ValueRange &bulk) const
{
    const auto outside = [&](std::size_t i) {
        return nodes[i].y && (*nodes[i].y > bulk.high || *nodes[i].y < bulk.low);
    };
    // The spike beside a pole: the answers beyond the bulk on either side of it.
    std::vector<bool> spike(nodes.size(), false);
    const auto markFrom = [&](std::size_t start, int step) {
        for (std::size_t i = start; i < nodes.size() && outside(i); i += step) {
            spike[i] = true;
            if (step < 0 && i == 0)
                break;
        }
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0 && nodes[i].breakBefore && nodes[i].y && nodes[i - 1].y) {
            markFrom(i - 1, -1);
            markFrom(i, 1);
        }
        if (nodes[i].y)
            continue;
        // A place without an answer the answers beside it blow up towards: a pole there too.
        if (i > 0 && nodes[i - 1].y && blowsUpTowards(nodes, i - 1, -1))
            markFrom(i - 1, -1);
        if (i + 1 < nodes.size() && nodes[i + 1].y && blowsUpTowards(nodes, i + 1, 1))
            markFrom(i + 1, 1);
    }
    std::optional<double> low, high;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].onGrid && nodes[i].y && !spike[i]) {
            low = std::min(low.value_or(*nodes[i].y), *nodes[i].y);
            high = std::max(high.value_or(*nodes[i].y), *nodes[i].y);
        }
    if (!low || !(*high > *low))
        return bulk;
    // Worked out so that neither the margin nor the height passes the largest number.
    const ValueRange held = withMargins(*low, *high, *high / 20 - *low / 20);
    return withMargins(std::min(bulk.low, held.low), std::max(bulk.high, held.high), 0);
}

} // namespace

const TableRow *answerAt(const std::vector<TableRow> &answers, double x)
{
    const auto found = std::lower_bound(answers.begin(), answers.end(), x,
                                        [](const TableRow &row, double at) { return row.x < at; });
    return found != answers.end() && found->x == x ? &*found : nullptr;
}

const TableRow *answerNear(const std::vector<TableRow> &answers, double x, double reach)
{
    const auto after = std::lower_bound(answers.begin(), answers.end(), x,
                                        [](const TableRow &row, double at) { return row.x < at; });
    const TableRow *nearest = nullptr;
    if (after != answers.end())
        nearest = &*after;
    if (after != answers.begin() && (!nearest || x - std::prev(after)->x < nearest->x - x))
        nearest = &*std::prev(after);
    return nearest && std::abs(nearest->x - x) <= reach ? nearest : nullptr;
}

Curve sampleCurve(PointEvaluator &evaluator, const CurveRequest &request)
{
    OneWorker one(evaluator);
    return sampleCurve(one, request);
}

Curve sampleCurve(Workers &workers, const CurveRequest &request)
{
    Curve curve;
    if (const std::optional<std::string> problem = checkPlotRange(request.from, request.to)) {
        curve.rangeProblem = *problem;
        return curve;
    }
    if (request.columns < 1)
        return curve;
    const DecimalGrid grid = plotGrid(request.from, request.to, request.columns);
    bool checkReadings = false;
    workers.run(1, [&](std::size_t, PointEvaluator &evaluator) {
        checkReadings = evaluator.checksReadings();
    });
    const std::size_t budget = std::size_t(request.columns) * kExtraEvaluationsPerColumn;
    Evaluations evaluations(request, grid.count * (checkReadings ? 2 : 1) + budget);
    SampledGrid sampled = sampleGrid(grid, checkReadings, workers, evaluations, curve.tally);
    std::vector<double> values;
    values.reserve(sampled.nodes.size());
    for (const Node &node : sampled.nodes)
        if (node.y)
            values.push_back(*node.y);
    const ValueRange bulk = automaticRange(std::move(values));
    curve.answers = std::move(sampled.rows);
    ValueRange shown = request.valueRange.value_or(bulk);
    if (!(shown.high - shown.low > 0) || !std::isfinite(shown.high - shown.low))
        shown = bulk; // no pixel rows to measure in
    const bool slow = sampled.secondsPerPoint > kSpreadPointSeconds;
    const double column = (request.to - request.from) / request.columns;
    Refiner refiner(std::move(sampled.nodes), shown, request.rows, slow ? column / 16 : 0,
                    evaluations, workers, slow ? workers.count() : 1);
    if (slow)
        refiner.keepAnswers();
    if (!evaluations.cancelled())
        refiner.run(budget);
    curve.beyondGrid = refiner.takeAnswers();
    curve.secondsPerPoint = sampled.secondsPerPoint;
    const std::vector<Node> nodes = refiner.drawnNodes();
    curve.pieces = piecesOf(nodes);
    curve.holes = refiner.holes(nodes);
    curve.autoRange = evaluations.cancelled() ? bulk : refiner.holdingRange(nodes, bulk);
    curve.evaluations = evaluations.count();
    curve.cancelled = evaluations.cancelled();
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
    if (tally.points == 1)
        text = tally.withoutAnswer == 0 ? "The point has an answer." : "The point has no answer.";
    else if (tally.withoutAnswer == 0)
        text = "All " + std::to_string(tally.points) + " points have an answer.";
    else
        text = std::to_string(tally.withoutAnswer) + " of " + std::to_string(tally.points) +
               (tally.withoutAnswer == 1 ? " points has no answer." : " points have no answer.");
    if (!tally.firstMessage.empty())
        text += " First message, at X=" + engine::numberText(tally.firstMessageX) + ": " +
                tally.firstMessage;
    std::string more;
    if (tally.cutShort > 0)
        more += " " + std::to_string(tally.cutShort) +
                (tally.cutShort == 1 ? " point was" : " points were") +
                " cut short by the limit on stored-formula work.";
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

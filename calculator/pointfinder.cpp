#include "calculator/pointfinder.h"

#include "calculator/decimalgrid.h"
#include "engine/numbertext.h"
#include "engine/textreplace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace calculator {

namespace {

// Halvings end where the two X texts meet, which takes at most some 1,100 (from 1E+300 down
// to the smallest numbers); around X = 0, where they never meet, once the bracket has shrunk
// by this much.
constexpr int kMostHalvings = 1100;
constexpr double kShrinkAroundZero = 1e-30;
// The moves of a bracket's end over which a pole's answers must still grow.
constexpr std::size_t kSettlingMoves = 3;
// The most neighbouring X texts a pole's own gap may span.
constexpr double kPoleWidth = 4;
constexpr int kMostGoldenSteps = 100;
constexpr double kGolden = 0.6180339887498949;

using engine::numberText;

// One unit in the last of the 15 significant digits the calculator writes of value.
double lastDigit(double value)
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    return std::pow(10.0, std::floor(std::log10(std::abs(value))) - 14);
}

// The significant digits of a number text: "1.4142135623731" has 14, "0.5" and "5E-05" one.
std::size_t digitsOf(const std::string &text)
{
    std::size_t digits = 0;
    bool leading = true;
    for (char c : text.substr(0, text.find('E'))) {
        if (!engine::isAsciiDigit(c) || (leading && c == '0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// The two whole multiples of 10^power nearest x, the nearer first, as decimals of that many
// places.
std::array<double, 2> multiplesAround(double x, int power)
{
    const double scale = std::pow(10.0, std::abs(power));
    const double units = power < 0 ? x * scale : x / scale;
    const double nearer = std::round(units);
    const double other = nearer + (units < nearer ? -1 : 1);
    auto decimal = [&](double k) { return power < 0 ? k / scale : k * scale; };
    return {decimal(nearer), decimal(other)};
}

// X as it goes into the formula: its text, read back.
double asWritten(double x)
{
    return engine::strictRead(numberText(x)).value_or(x);
}

// One end of a bracket, with the answers it had as it moved (the first is where it began).
struct End
{
    double x;
    PointValue value;
    std::vector<double> trail;

    End(double at, PointValue point) : x(at), value(std::move(point))
    {
        if (value.value)
            trail.push_back(*value.value);
    }
    explicit End(const GridPoint &point) : End(point.x, point.point) {}
    double y() const { return *value.value; }
};

// What a bisection makes of its midpoint.
enum class Verdict {
    Low,  // the midpoint becomes the low end
    High, // the midpoint becomes the high end
    Done, // the midpoint is what was looked for
    Hole, // the midpoint has no answer where both ends have one
};

struct Bracket
{
    End low, high;
    std::optional<End> stop; // the midpoint of Done or Hole
    bool done = false;
    bool hole = false;
    bool spent = false; // the refinement's evaluations ran out first
    int halvings = 0;   // none when the ends were neighbouring X texts from the start
};

class Finder
{
public:
    Finder(PointEvaluator &evaluator, const std::vector<GridPoint> &grid, const PointSearch &search,
           FoundPoints &found)
        : m_evaluator(evaluator), m_grid(grid), m_found(found),
          m_budget(search.evaluationsPerPoint * grid.size()), m_cancel(search.cancel),
          m_unsure(grid.size())
    {
        std::vector<double> values;
        for (const GridPoint &point : grid)
            if (point.point.value)
                values.push_back(*point.point.value);
            else
                m_found.anyWithoutAnswer = true;
        m_shown = search.valueRange.value_or(automaticRange(std::move(values)));
        const double span = m_shown.high - m_shown.low;
        m_pixelRow = span / std::max(1, search.rows);
        m_zeroTolerance = lastDigit(std::max(std::abs(m_shown.low), std::abs(m_shown.high)));
    }

    void run()
    {
        const std::size_t n = m_grid.size();
        for (std::size_t i = 0; i < n;) {
            const bool answered = m_grid[i].point.value.has_value();
            std::size_t j = i;
            while (j + 1 < n && m_grid[j + 1].point.value.has_value() == answered)
                ++j;
            if (answered)
                answeredStretch(i, j);
            else
                gap(i, j);
            i = j + 1;
        }
        sortAndMerge();
    }

private:
    // Nothing when the refinement's evaluations are spent or it was cancelled.
    std::optional<PointValue> probe(double x)
    {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
            m_found.cancelled = true;
            m_budget = 0;
        }
        if (m_budget == 0)
            return std::nullopt;
        --m_budget;
        ++m_found.evaluations;
        PointValue point = m_evaluator.at(x);
        if (!point.value)
            m_found.anyWithoutAnswer = true;
        return point;
    }

    // Halves the bracket until its two X texts meet or judge decides.
    template <typename Judge> Bracket bisect(End low, End high, Judge judge)
    {
        Bracket bracket{std::move(low), std::move(high), std::nullopt};
        const double narrowest = kShrinkAroundZero * (bracket.high.x - bracket.low.x);
        for (int i = 0; i < kMostHalvings; ++i) {
            if (bracket.low.x <= 0 && bracket.high.x >= 0 &&
                bracket.high.x - bracket.low.x < narrowest)
                break;
            const double middle = asWritten(bracket.low.x + (bracket.high.x - bracket.low.x) / 2);
            if (middle == asWritten(bracket.low.x) || middle == asWritten(bracket.high.x))
                break;
            std::optional<PointValue> value = probe(middle);
            if (!value) {
                bracket.spent = true;
                break;
            }
            ++bracket.halvings;
            const Verdict verdict = judge(bracket.low, *value, bracket.high);
            if (verdict == Verdict::Done || verdict == Verdict::Hole) {
                bracket.done = verdict == Verdict::Done;
                bracket.hole = verdict == Verdict::Hole;
                bracket.stop.emplace(middle, std::move(*value));
                break;
            }
            End &moved = verdict == Verdict::Low ? bracket.low : bracket.high;
            moved.x = middle;
            if (value->value)
                moved.trail.push_back(*value->value);
            moved.value = std::move(*value);
        }
        return bracket;
    }

    // The answers along end grow beyond the shown range by a whole range, and still grew by
    // a pixel row over its last few moves (a jump's side has settled by then; a spike the
    // grid hit stands alone).
    bool unbounded(const End &end) const
    {
        if (!farOut(end.y()))
            return false;
        const std::vector<double> &trail = end.trail;
        const std::size_t back = std::min<std::size_t>(trail.size() - 1, kSettlingMoves);
        return back == 0 ||
               std::abs(trail.back()) - std::abs(trail[trail.size() - 1 - back]) >= m_pixelRow;
    }

    // Beyond the shown range by more than the range itself.
    bool farOut(double y) const
    {
        const double span = m_shown.high - m_shown.low;
        return y > m_shown.high + span || y < m_shown.low - span;
    }

    int sign(double y) const { return std::abs(y) <= m_zeroTolerance ? 0 : (y < 0 ? -1 : 1); }

    void add(PointKind kind, const End &at)
    {
        m_found.points.push_back({kind, at.x, at.x, at.value.answer, true});
    }

    // Grid points first to last have no answer; their neighbours, where there are any, have.
    void gap(std::size_t first, std::size_t last)
    {
        std::optional<End> before, after;
        End from(m_grid[first]), to(m_grid[last]);
        if (first > 0) {
            Bracket edge = bisect(End(m_grid[first - 1]), from, answeredIsLow);
            before = std::move(edge.low);
            from = std::move(edge.high);
        }
        if (last + 1 < m_grid.size()) {
            Bracket edge = bisect(to, End(m_grid[last + 1]), answeredIsHigh);
            to = std::move(edge.low);
            after = std::move(edge.high);
        }
        std::string message = from.value.message;
        for (std::size_t i = first; i <= last && message.empty(); ++i)
            message = m_grid[i].point.message;
        addGap(from, to, before, after, message);
    }

    // A point without an answer found between two grid points that have one. True when it
    // is a pole.
    bool hiddenGap(const End &low, const End &hole, const End &high)
    {
        Bracket left = bisect(low, hole, answeredIsLow);
        Bracket right = bisect(hole, high, answeredIsHigh);
        return addGap(left.high, right.low, left.low, right.high, left.high.value.message);
    }

    // A gap of about one X with answers that grow without bound on both sides is a pole;
    // true then. About one: the calculator rounds each step to 15 digits, so 3*X-1 is 0 at
    // two X texts beside 1/3.
    bool addGap(const End &from, const End &to, const std::optional<End> &before,
                const std::optional<End> &after, const std::string &message)
    {
        const double width = asWritten(to.x) - asWritten(from.x);
        const bool pole = before && after && width <= kPoleWidth * lastDigit(from.x) &&
                          unbounded(*before) && unbounded(*after);
        m_found.points.push_back(
            {pole ? PointKind::Pole : PointKind::Gap, from.x, to.x, message, false});
        return pole;
    }

    static Verdict answeredIsLow(const End &, const PointValue &middle, const End &)
    {
        return middle.value ? Verdict::Low : Verdict::High;
    }
    static Verdict answeredIsHigh(const End &, const PointValue &middle, const End &)
    {
        return middle.value ? Verdict::High : Verdict::Low;
    }

    // Grid points first to last all have an answer: breaks cut them into pieces.
    void answeredStretch(std::size_t first, std::size_t last)
    {
        std::size_t start = first;
        for (std::size_t k = first; k < last; ++k)
            if (breakAfter(k)) {
                piece(start, k);
                start = k + 1;
            }
        piece(start, last);
    }

    // A break is a jump that does not shrink below a pixel row however often its interval is
    // halved; a continuous curve's does. The half with the larger jump is followed.
    bool breakAfter(std::size_t k)
    {
        if (!(std::abs(*m_grid[k + 1].point.value - *m_grid[k].point.value) >= m_pixelRow))
            return false;
        const double row = m_pixelRow;
        const Bracket bracket =
            bisect(End(m_grid[k]), End(m_grid[k + 1]),
                   [row](const End &low, const PointValue &middle, const End &high) {
                       if (!middle.value)
                           return Verdict::Hole;
                       const double lower = std::abs(*middle.value - low.y());
                       const double upper = std::abs(high.y() - *middle.value);
                       if (std::max(lower, upper) < row)
                           return Verdict::Done;
                       return lower >= upper ? Verdict::High : Verdict::Low;
                   });
        if (bracket.spent) {
            m_unsure[k] = true;
            return false;
        }
        // Grid points at neighbouring X texts (a range narrower than the calculator's digits)
        // show no break: nothing lies between them.
        if (bracket.done || bracket.halvings == 0)
            return false;
        if (bracket.hole)
            hiddenGap(bracket.low, *bracket.stop, bracket.high);
        else
            addBreak(bracket.low, bracket.high);
        return true;
    }

    // At the end with the shorter X text (the one the user would type), else the one whose
    // answer is farther out, as a pole's is.
    void addBreak(const End &low, const End &high)
    {
        const std::size_t lowDigits = digitsOf(numberText(low.x));
        const std::size_t highDigits = digitsOf(numberText(high.x));
        const bool takeLow = lowDigits != highDigits ? lowDigits < highDigits
                                                     : std::abs(low.y()) >= std::abs(high.y());
        const bool pole = unbounded(low) && unbounded(high);
        add(pole ? PointKind::Pole : PointKind::Jump, takeLow ? low : high);
    }

    // Grid points first to last: one unbroken piece of curve.
    void piece(std::size_t first, std::size_t last)
    {
        zeros(first, last);
        turns(first, last);
    }

    double y(std::size_t k) const { return *m_grid[k].point.value; }

    void zeros(std::size_t first, std::size_t last)
    {
        for (std::size_t k = first; k <= last; ++k) {
            if (sign(y(k)) != 0)
                continue;
            std::size_t end = k;
            while (end + 1 <= last && sign(y(end + 1)) == 0)
                ++end;
            // One answer near 0 only at the scale of the whole curve (X^2-2 at 0 among answers
            // up to 1E+40), with answers of the other sign beside it: the zeros are there.
            bool refined = false;
            if (k == end && y(k) != 0)
                for (const std::size_t side : {k - 1, k + 1})
                    if (side >= first && side <= last && sign(y(side)) != 0 &&
                        (y(side) < 0) != (y(k) < 0)) {
                        zeroBetween(std::min(k, side), first, last);
                        refined = true;
                    }
            // A run of answers 0 within the last digit (a flat stretch at 0) is one zero.
            if (!refined)
                add(PointKind::Zero, End(m_grid[k + (end - k) / 2]));
            k = end;
        }
        for (std::size_t k = first; k < last; ++k)
            if (sign(y(k)) * sign(y(k + 1)) < 0)
                zeroBetween(k, first, last);
    }

    // A sign change that may be a pole is never called a zero.
    void zeroBetween(std::size_t k, std::size_t first, std::size_t last)
    {
        if (!m_unsure[k] || runsOn(k, first, last))
            zeroAfter(k);
    }

    // The step after grid point k is no larger than twice a neighbouring one's: where the
    // break test could not be made, the curve at least shows no break there.
    bool runsOn(std::size_t k, std::size_t first, std::size_t last) const
    {
        const double step = std::abs(y(k + 1) - y(k));
        const double before = k > first ? std::abs(y(k) - y(k - 1)) : 0;
        const double after = k + 1 < last ? std::abs(y(k + 2) - y(k + 1)) : 0;
        return step <= 2 * std::max(before, after);
    }

    // Bisection of a sign change until the X texts meet (or the answer is 0).
    void zeroAfter(std::size_t k)
    {
        const Bracket bracket =
            bisect(End(m_grid[k]), End(m_grid[k + 1]),
                   [](const End &low, const PointValue &middle, const End &) {
                       if (!middle.value)
                           return Verdict::Hole;
                       if (*middle.value == 0)
                           return Verdict::Done;
                       return (*middle.value < 0) == (low.y() < 0) ? Verdict::Low : Verdict::High;
                   });
        if (bracket.hole)
            return;
        if (bracket.done) {
            add(PointKind::Zero, *bracket.stop);
            return;
        }
        const End *fitted = fittedNearer(bracket.low, bracket.high);
        add(PointKind::Zero, fitted ? *fitted : nearerZero(bracket.low, bracket.high));
    }

    // Of two neighbouring X texts with answers of either sign, the one nearer the zero of a
    // straight line fitted to answers around them: the calculator rounds each step of a
    // formula to 15 digits, so the two answers alone do not tell which is nearer, but many
    // answers do. Nothing when the fit leaves it open or cannot be made.
    const End *fittedNearer(const End &low, const End &high)
    {
        constexpr int kEachSide = 10;
        constexpr double kStride = 25; // neighbouring texts apart
        const double spacing = asWritten(high.x) - asWritten(low.x);
        double n = 0, su = 0, sy = 0, suu = 0, suy = 0;
        std::vector<std::pair<double, double>> line;
        for (int k = -kEachSide; k <= kEachSide; ++k) {
            const std::optional<End> point = probeEnd(low.x + k * kStride * spacing);
            if (!point)
                return nullptr;
            // Where X really went in, as an exact offset from low.
            const double u = asWritten(point->x) - asWritten(low.x);
            line.emplace_back(u, point->y());
            n += 1;
            su += u;
            sy += point->y();
            suu += u * u;
            suy += u * point->y();
        }
        const double spreadU = suu - su * su / n;
        const double slope = (suy - su * sy / n) / spreadU;
        if (!(spreadU > 0) || !std::isfinite(slope) || (slope > 0) != (high.y() > low.y()))
            return nullptr;
        const double meanU = su / n, meanY = sy / n;
        double squares = 0;
        for (const auto &[u, y] : line)
            squares += std::pow(y - meanY - slope * (u - meanU), 2);
        const double zero = meanU - meanY / slope;
        const double error = std::sqrt(squares / (n - 2) / (slope * slope) *
                                       (1 / n + (zero - meanU) * (zero - meanU) / spreadU));
        const double share = zero / spacing, shareError = error / spacing;
        if (!(share > -0.5 && share < 1.5) || std::abs(share - 0.5) <= 2 * shareError)
            return nullptr;
        return share < 0.5 ? &low : &high;
    }

    // Of two neighbouring X texts with answers of either sign: the one whose answer is
    // clearly nearer 0, else (the answers tell them apart by less than a factor of 2, as the
    // calculator's rounding of each step leaves them) the one with fewer digits.
    static const End &nearerZero(const End &low, const End &high)
    {
        const double lowSize = std::abs(low.y()), highSize = std::abs(high.y());
        if (std::max(lowSize, highSize) > 2 * std::min(lowSize, highSize))
            return lowSize < highSize ? low : high;
        return digitsOf(numberText(high.x)) < digitsOf(numberText(low.x)) ? high : low;
    }

    // Rises, falls or neither (by no more than the calculator's last digit).
    int direction(std::size_t k) const
    {
        const double step = y(k + 1) - y(k);
        const double noise =
            std::max(lastDigit(std::max(std::abs(y(k)), std::abs(y(k + 1)))), m_zeroTolerance);
        return std::abs(step) <= noise ? 0 : (step < 0 ? -1 : 1);
    }

    void turns(std::size_t first, std::size_t last)
    {
        int previous = 0;
        std::size_t previousStep = first;
        for (std::size_t k = first; k < last; ++k) {
            const int now = direction(k);
            if (now == 0)
                continue;
            if (previous != 0 && now != previous)
                turn(previousStep, k + 1, previous > 0 ? PointKind::Maximum : PointKind::Minimum);
            previous = now;
            previousStep = k;
        }
    }

    // Both the extreme's answer within the last digit: the curve cannot tell them apart.
    double flatness(double answer) const { return std::max(lastDigit(answer), m_zeroTolerance); }

    // The curve turns between grid points before and after: golden section to where the
    // answers no longer tell X apart, then the simplest decimal with as good an answer. Where
    // the curve does not allow it (the refinement spent), the grid's own point. Answers that
    // never level off and grow far out are a pole between grid points (1/(3*X-1)^2).
    void turn(std::size_t before, std::size_t after, PointKind kind)
    {
        std::optional<End> hole;
        auto look = [&](double x) -> std::optional<End> {
            std::optional<PointValue> value = probe(x);
            if (value && !value->value)
                hole.emplace(x, std::move(*value));
            if (!value || !value->value)
                return std::nullopt;
            return End(x, std::move(*value));
        };
        bool flat = false;
        const double sense = kind == PointKind::Maximum ? 1 : -1;
        auto score = [sense](const End &end) { return sense * end.y(); };
        End best(m_grid[before + 1]);
        for (std::size_t k = before + 2; k < after; ++k)
            if (sense * y(k) > score(best))
                best = End(m_grid[k]);
        End a(m_grid[before]), b(m_grid[after]);
        std::optional<End> c = look(b.x - kGolden * (b.x - a.x));
        std::optional<End> d = look(a.x + kGolden * (b.x - a.x));
        for (int step = 0; c && d && step < kMostGoldenSteps; ++step) {
            for (const End *end : {&*c, &*d})
                if (score(*end) > score(best))
                    best = *end;
            const auto [lowest, highest] = std::minmax({a.y(), b.y(), c->y(), d->y()});
            flat = highest - lowest <= flatness(best.y());
            if (flat || numberText(c->x) == numberText(d->x))
                break;
            if (score(*c) >= score(*d)) {
                b = std::move(*d);
                d = std::move(*c);
                c = look(b.x - kGolden * (b.x - a.x));
            } else {
                a = std::move(*c);
                c = std::move(*d);
                d = look(a.x + kGolden * (b.x - a.x));
            }
        }
        if (hole && hiddenGap(a, *hole, b))
            return;
        if (!hole && !flat && farOut(best.y())) {
            add(PointKind::Pole, best);
            return;
        }
        const End at = simplest(best, m_grid[before].x, m_grid[after].x, sense);
        add(kind, at);
        if (sign(at.y()) == 0)
            add(PointKind::Zero, at); // a touching zero
    }

    std::optional<End> probeEnd(double x)
    {
        std::optional<PointValue> value = probe(x);
        if (!value || !value->value)
            return std::nullopt;
        return End(x, std::move(*value));
    }

    // The decimal with the fewest digits between low and high whose answer is as good as
    // best's within the last digit; the curve is one hump there, so it is the same extreme.
    End simplest(const End &best, double low, double high, double sense)
    {
        const std::string bestText = numberText(best.x);
        // A little slack over the last digit, for the binary rounding of the answers.
        const double good = sense * best.y() - 1.01 * flatness(best.y());
        const int coarsest = int(std::floor(std::log10(high - low)));
        for (int power = coarsest; power > coarsest - 340; --power)
            for (const double x : multiplesAround(best.x, power)) {
                if (numberText(x) == bestText)
                    return best;
                if (x < low || x > high)
                    continue;
                const std::optional<End> candidate = probeEnd(x);
                if (!candidate)
                    return best;
                if (sense * candidate->y() >= good)
                    return *candidate;
            }
        return best;
    }

    // In X order, one point of a kind at one X text; a pole is not also a jump.
    void sortAndMerge()
    {
        std::vector<FoundPoint> &points = m_found.points;
        std::stable_sort(points.begin(), points.end(), [](const auto &p, const auto &q) {
            return std::tie(p.x, p.kind) < std::tie(q.x, q.kind);
        });
        std::vector<FoundPoint> merged;
        for (FoundPoint &point : points) {
            if (!merged.empty() && numberText(merged.back().x) == numberText(point.x)) {
                const PointKind kept = merged.back().kind;
                if (kept == point.kind ||
                    (kept == PointKind::Pole && point.kind == PointKind::Jump))
                    continue;
            }
            merged.push_back(std::move(point));
        }
        points = std::move(merged);
    }

    PointEvaluator &m_evaluator;
    const std::vector<GridPoint> &m_grid;
    FoundPoints &m_found;
    std::size_t m_budget;
    const std::atomic<bool> *m_cancel;
    ValueRange m_shown;
    double m_pixelRow = 0;
    double m_zeroTolerance = 0;
    std::vector<bool> m_unsure; // after grid point k: the break test could not be finished
};

} // namespace

const char *pointKindName(PointKind kind)
{
    switch (kind) {
    case PointKind::Zero:
        return "zero";
    case PointKind::Minimum:
        return "minimum";
    case PointKind::Maximum:
        return "maximum";
    case PointKind::Pole:
        return "pole";
    case PointKind::Jump:
        return "jump";
    case PointKind::Gap:
        return "gap";
    }
    return "";
}

FoundPoints findPoints(PointEvaluator &evaluator, const std::vector<GridPoint> &grid,
                       const PointSearch &search)
{
    FoundPoints found;
    Finder(evaluator, grid, search, found).run();
    return found;
}

std::vector<double> pointGrid(double from, double to, int columns)
{
    std::vector<double> xs;
    if (checkPlotRange(from, to) || columns < 1)
        return xs;
    const DecimalGrid grid = plotGrid(from, to, columns);
    xs.reserve(grid.count + 2);
    xs.push_back(from);
    for (std::size_t k = 0; k < grid.count; ++k)
        if (const double x = grid.at(k); x > xs.back() && x < to)
            xs.push_back(x);
    // An end a hair off a grid point (as the boxes may hold it after a zoom) is that point.
    if (xs.size() > 1 && numberText(xs.back()) == numberText(to))
        xs.back() = to;
    else
        xs.push_back(to);
    return xs;
}

std::vector<GridPoint> answersAt(PointEvaluator &evaluator, const std::vector<double> &xs,
                                 const std::atomic<bool> *cancel)
{
    std::vector<GridPoint> grid;
    grid.reserve(xs.size());
    for (const double x : xs) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        grid.push_back(GridPoint{x, evaluator.at(x), std::nullopt});
    }
    return grid;
}

FoundPoints findPoints(Calculator &calculator, const std::string &formula, double from, double to)
{
    PointEvaluator evaluator(calculator, formula, "0", "0");
    return findPoints(evaluator, answersAt(evaluator, pointGrid(from, to)));
}

std::string pointLine(const FoundPoint &point)
{
    std::string line = std::string(pointKindName(point.kind)) + "\t" + numberText(point.x);
    if (point.kind == PointKind::Gap)
        line += "\t" + numberText(point.to);
    return line + "\t" + point.answer;
}

} // namespace calculator

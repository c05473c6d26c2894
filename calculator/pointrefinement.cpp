#include "calculator/pointrefinement.h"

#include "engine/numbertext.h"
#include "engine/textreplace.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace calculator::refinement {

namespace {

// Halvings end where the two X texts meet, which takes at most some 1,100 (from 1E+300 down
// to the smallest numbers); around X = 0, where they never meet, once the bracket has shrunk
// by this much.
constexpr int kMostHalvings = 1100;
constexpr double kShrinkAroundZero = 1e-30;
constexpr int kMostTurnSteps = 200;
// A rise or fall between answers a search meets counts as one where it is at least this share
// of the rise or fall the grid shows there: far larger than the calculator's rounding, far
// smaller than the swings of a curve that turns faster than the grid follows.
constexpr double kShapeShare = 1e-3;
// A golden section step goes this share of the larger side into it.
constexpr double kGoldenShare = 0.3819660112501051;

bool strictlyBetween(double x, double low, double high)
{
    return x > low && x < high;
}

// The X text next to end, toward the other end of low..high; the middle when there is none.
double textBeside(double end, double low, double high, double middle)
{
    const double next = asWritten(end + (end == low ? 1 : -1) * lastDigit(end));
    return strictlyBetween(next, low, high) ? next : middle;
}

// Whether the bracket around 0 has shrunk to nothing, or its X texts have met.
bool exhausted(const End &low, const End &high, double narrowest)
{
    if (low.x <= 0 && high.x >= 0 && high.x - low.x < narrowest)
        return true;
    const double middle = asWritten(low.x + (high.x - low.x) / 2);
    return middle == asWritten(low.x) || middle == asWritten(high.x);
}

void moveTo(End &end, double x, PointValue value)
{
    end.x = x;
    if (value.value)
        end.trail.push_back(*value.value);
    end.value = std::move(value);
}

} // namespace

double lastDigit(double value)
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    return std::pow(10.0, std::floor(std::log10(std::abs(value))) - 14);
}

double asWritten(double x)
{
    return engine::strictRead(engine::numberText(x)).value_or(x);
}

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

End::End(double at, PointValue point) : x(at), value(std::move(point))
{
    if (value.value)
        trail.push_back(*value.value);
}

Prober::Prober(PointEvaluator &evaluator, std::size_t budget, const std::atomic<bool> *cancel,
               KnownAnswers *known)
    : m_evaluator(evaluator), m_budget(budget), m_cancel(cancel), m_known(known)
{}

std::optional<PointValue> Prober::at(double x)
{
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
        m_cancelled = true;
        m_budget = 0;
    }
    if (m_budget == 0)
        return std::nullopt;
    --m_budget;
    ++m_evaluations;
    PointValue point = m_known ? m_known->at(m_evaluator, x) : m_evaluator.at(x);
    if (!point.value)
        m_anyWithoutAnswer = true;
    return point;
}

std::optional<End> Prober::answeredAt(double x)
{
    std::optional<PointValue> value = at(x);
    if (!value || !value->value)
        return std::nullopt;
    return End(x, std::move(*value));
}

Bracket bisect(Prober &prober, End low, End high, const Judge &judge)
{
    Bracket bracket{std::move(low), std::move(high), std::nullopt};
    const double narrowest = kShrinkAroundZero * (bracket.high.x - bracket.low.x);
    for (int i = 0; i < kMostHalvings && !exhausted(bracket.low, bracket.high, narrowest); ++i) {
        const double middle = asWritten(bracket.low.x + (bracket.high.x - bracket.low.x) / 2);
        std::optional<PointValue> value = prober.at(middle);
        if (!value) {
            bracket.outcome = Outcome::Spent;
            break;
        }
        ++bracket.steps;
        const Verdict verdict = judge(bracket.low, *value, bracket.high);
        if (verdict == Verdict::Done || verdict == Verdict::Hole) {
            bracket.outcome = verdict == Verdict::Done ? Outcome::Done : Outcome::Hole;
            bracket.stop.emplace(middle, std::move(*value));
            break;
        }
        moveTo(verdict == Verdict::Low ? bracket.low : bracket.high, middle, std::move(*value));
    }
    return bracket;
}

// The Illinois variant of the secant method, each X a text of the calculator's: where the
// secant lands on an end, the text beside it, and a halving after any step that left more
// than half the bracket, so it never takes more than twice the halvings.
bool ShapeWatch::add(double x, double y)
{
    const auto at = std::lower_bound(m_seen.begin(), m_seen.end(), std::pair{x, y});
    m_seen.insert(at, {x, y});
    int turns = 0, direction = 0;
    double from = m_seen.front().second;
    for (std::size_t i = 1; i < m_seen.size(); ++i) {
        const double step = m_seen[i].second - from;
        if (std::abs(step) <= m_tolerance)
            continue;
        const int now = step < 0 ? -1 : 1;
        if (direction != 0 && now != direction)
            ++turns;
        direction = now;
        from = m_seen[i].second;
    }
    return turns <= m_mostTurns;
}

Bracket signChange(Prober &prober, End low, End high, double noise)
{
    Bracket bracket{std::move(low), std::move(high), std::nullopt};
    ShapeWatch shape(1,
                     std::max(noise, kShapeShare * std::abs(bracket.high.y() - bracket.low.y())));
    shape.add(bracket.low.x, bracket.low.y());
    shape.add(bracket.high.x, bracket.high.y());
    // The ends' answers as the secant weighs them: halved at an end the other passes twice.
    double lowWeight = bracket.low.y(), highWeight = bracket.high.y();
    int lastMoved = 0; // -1 the low end, 1 the high end
    bool halveNext = false;
    // Across X = 0, the simplest X of all is tried first.
    bool zeroTried = !(bracket.low.x < 0 && bracket.high.x > 0);
    const double narrowest = kShrinkAroundZero * (bracket.high.x - bracket.low.x);
    for (int i = 0; i < kMostHalvings && !exhausted(bracket.low, bracket.high, narrowest); ++i) {
        const double lowX = bracket.low.x, highX = bracket.high.x, width = highX - lowX;
        const double middle = asWritten(lowX + width / 2);
        double x = middle;
        if (!zeroTried) {
            x = 0;
            zeroTried = true;
        } else if (!halveNext) {
            const double secant = asWritten(lowX + width * (lowWeight / (lowWeight - highWeight)));
            if (strictlyBetween(secant, lowX, highX))
                x = secant;
            else
                x = textBeside(secant <= lowX ? lowX : highX, lowX, highX, middle);
        }
        std::optional<PointValue> value = prober.at(x);
        if (!value) {
            bracket.outcome = Outcome::Spent;
            break;
        }
        ++bracket.steps;
        if (!value->value || *value->value == 0) {
            bracket.outcome = value->value ? Outcome::Done : Outcome::Hole;
            bracket.stop.emplace(x, std::move(*value));
            break;
        }
        const double y = *value->value;
        if (!shape.add(x, y)) {
            bracket.outcome = Outcome::Unfollowed;
            break;
        }
        const bool lowSide = (y < 0) == (bracket.low.y() < 0);
        moveTo(lowSide ? bracket.low : bracket.high, x, std::move(*value));
        (lowSide ? lowWeight : highWeight) = y;
        if (lastMoved == (lowSide ? -1 : 1))
            (lowSide ? highWeight : lowWeight) /= 2;
        lastMoved = lowSide ? -1 : 1;
        halveNext = !halveNext && bracket.high.x - bracket.low.x > width / 2;
    }
    return bracket;
}

// Brent's method: parabolas through the best three answers, golden section where they do
// not close in. It ends when the bracket's answers are alike, or it has closed in to the X
// scale below which they would be: that scale comes from the curvature, so a peak is not
// followed further into its rounding than the answers can tell.
Turn turnBetween(Prober &prober, End low, End inside, End high, double sense, double noise)
{
    Turn turn{inside, std::move(low), std::move(high), false, std::nullopt};
    End &a = turn.low, &b = turn.high;
    auto score = [sense](const End &end) { return sense * end.y(); };
    auto alike = [noise](double answer) { return std::max(lastDigit(answer), noise); };
    End x = std::move(inside), w = x, v = x;
    double step = 0, stepBefore = 0;
    const double narrowest = kShrinkAroundZero * (b.x - a.x);
    const double height = score(x) - std::min(score(a), score(b));
    ShapeWatch shape(1, std::max(alike(x.y()), kShapeShare * height));
    for (const End *end : {&a, &x, &b})
        shape.add(end->x, end->y());
    for (int i = 0; i < kMostTurnSteps; ++i) {
        // A little slack over the last digit, for the binary rounding of the answers.
        const double flatness = 1.01 * alike(x.y());
        if (score(x) - std::min(score(a), score(b)) <= flatness) {
            turn.flat = true;
            break;
        }
        const double middle = (a.x + b.x) / 2;
        double tolerance = std::max(lastDigit(std::max(std::abs(a.x), std::abs(b.x))), narrowest);
        // Where a parabola through the bracket falls by the answers' last digit.
        const double slopeLow = (score(x) - score(a)) / (x.x - a.x);
        const double slopeHigh = (score(b) - score(x)) / (b.x - x.x);
        const double curvature = 2 * (slopeLow - slopeHigh) / (b.x - a.x);
        if (curvature > 0 && std::isfinite(curvature))
            tolerance = std::max(tolerance, 0.25 * std::sqrt(2 * flatness / curvature));
        if (std::abs(x.x - middle) <= 2 * tolerance - (b.x - a.x) / 2)
            break;
        bool parabolic = false;
        if (std::abs(stepBefore) > tolerance && w.x != x.x && v.x != x.x && v.x != w.x) {
            const double r = (x.x - w.x) * (score(v) - score(x));
            double q = (x.x - v.x) * (score(w) - score(x));
            double p = (x.x - v.x) * q - (x.x - w.x) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            q = std::abs(q);
            const double earlier = stepBefore;
            stepBefore = step;
            if (std::abs(p) < std::abs(0.5 * q * earlier) && p > q * (a.x - x.x) &&
                p < q * (b.x - x.x)) {
                step = p / q;
                const double u = x.x + step;
                if (u - a.x < 2 * tolerance || b.x - u < 2 * tolerance)
                    step = middle > x.x ? tolerance : -tolerance;
                parabolic = true;
            }
        }
        if (!parabolic) {
            stepBefore = x.x >= middle ? a.x - x.x : b.x - x.x;
            step = kGoldenShare * stepBefore;
        }
        const double u = asWritten(
            std::abs(step) >= tolerance ? x.x + step : x.x + std::copysign(tolerance, step));
        if (!strictlyBetween(u, a.x, b.x) || u == x.x)
            break; // no other X text there
        std::optional<PointValue> value = prober.at(u);
        if (!value) {
            turn.spent = true;
            break;
        }
        if (!value->value) {
            turn.hole.emplace(u, std::move(*value));
            break;
        }
        End probe(u, std::move(*value));
        if (!shape.add(u, probe.y())) {
            turn.unfollowed = true;
            break;
        }
        if (score(probe) >= score(x)) {
            (u >= x.x ? a : b) = x;
            v = std::move(w);
            w = std::move(x);
            x = std::move(probe);
        } else {
            const bool second = score(probe) >= score(w) || w.x == x.x;
            const bool third = score(probe) >= score(v) || v.x == x.x || v.x == w.x;
            (u < x.x ? a : b) = probe;
            if (second) {
                v = std::move(w);
                w = std::move(probe);
            } else if (third) {
                v = std::move(probe);
            }
        }
    }
    turn.best = std::move(x);
    return turn;
}

std::optional<FittedZero> fittedZero(Prober &prober, const End &low, const End &high)
{
    constexpr int kEachSide = 10;
    constexpr double kStride = 25; // neighbouring texts apart
    const double spacing = asWritten(high.x) - asWritten(low.x);
    double n = 0, su = 0, sy = 0, suu = 0, suy = 0;
    std::vector<std::pair<double, double>> line;
    for (int k = -kEachSide; k <= kEachSide; ++k) {
        const std::optional<End> point = prober.answeredAt(low.x + k * kStride * spacing);
        if (!point)
            return std::nullopt;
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
        return std::nullopt;
    const double meanU = su / n, meanY = sy / n;
    double squares = 0;
    for (const auto &[u, y] : line)
        squares += std::pow(y - meanY - slope * (u - meanU), 2);
    const double zero = meanU - meanY / slope;
    const double error = std::sqrt(squares / (n - 2) / (slope * slope) *
                                   (1 / n + (zero - meanU) * (zero - meanU) / spreadU));
    return FittedZero{zero / spacing, error / spacing};
}

} // namespace calculator::refinement

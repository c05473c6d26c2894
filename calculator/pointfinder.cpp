#include "calculator/pointfinder.h"

#include "calculator/decimalgrid.h"
#include "calculator/pointrefinement.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>

namespace calculator {

namespace {

using engine::numberText;
using refinement::asWritten;
using refinement::Bracket;
using refinement::digitsOf;
using refinement::End;
using refinement::lastDigit;
using refinement::Outcome;
using refinement::Verdict;

// The moves of a bracket's end over which a pole's answers must still grow.
constexpr std::size_t kSettlingMoves = 3;
// The most neighbouring X texts a pole's own gap may span.
constexpr double kPoleWidth = 4;
// A step between neighbouring X texts no larger than this many times the steps beside them
// is the curve running on steeply (beside a pole, say), not a break.
constexpr double kSteepRun = 2;
// Answers this many times apart tell at once which of two X texts is nearer a zero.
constexpr double kClearlyNearer = 8;
// Where between two grid points the curve is looked at as well: off the middle, at the golden
// section, so that the points between and the grid's do not keep in step with any curve.
constexpr double kBetweenShare = 0.3819660112501051;
// Around a turn the grid does not show, this many of its steps on either side are not
// followed either; where as much as this share of a stretch is not, none of it is.
constexpr std::size_t kUnfollowedReach = 2;
constexpr double kUnfollowedShare = 0.1;
// A zero's X may lie this many X texts beyond the two where the sign changes, on a stretch
// of equal answers.
constexpr int kAlikeUnits = 3;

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

int signOf(double y)
{
    return y == 0 ? 0 : (y < 0 ? -1 : 1);
}

End endOf(const GridPoint &point)
{
    return End(point.x, point.point);
}

// An answered stretch of the grid as the searches look at it.
struct Stretch
{
    std::vector<End> points;
    std::vector<bool> unsure; // after point k: the break test could not be finished
    // The stretch's points with those looked at between them: of each, its point k, or k and
    // the share of the way to k + 1; of each point k, where it is among them.
    std::vector<End> fine;
    std::vector<double> gridOf;
    std::vector<std::size_t> fineOf;
    std::vector<bool> unfollowed;              // after point k: the grid does not follow the curve
    std::vector<std::optional<End>> holeAfter; // after point k: an X between without answer
};

// What the test for a break after a point found.
enum class BreakTest {
    None,
    Break,
    Unsure, // no break: the test could not be finished
};

// Looks at the grid in X order and searches each point it shows, one search after the other,
// so that the points come in one order and the budget is spent in one order whatever the
// workers. With several workers and a slow formula, the searches that do not depend on each
// other are first made all at once by helpers, each on a worker, so that their answers are
// known when the finder makes the same searches in turn; the helpers' points are dropped.
class Finder
{
public:
    Finder(PointEvaluator &evaluator, const std::vector<GridPoint> &grid, const PointSearch &search,
           Workers *workers, FoundPoints &found)
        : m_grid(grid), m_found(found), m_known(search.known),
          m_prober(evaluator, search.evaluationsPerPoint * grid.size(), search.cancel, m_known),
          m_stretch(m_own), m_workers(workers)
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
        m_noise = lastDigit(std::max(std::abs(m_shown.low), std::abs(m_shown.high)));
    }

    // A helper of finder's: the same grid, range and stretch, its searches made on evaluator
    // with what finder's budget has left, its points put into found.
    Finder(const Finder &finder, PointEvaluator &evaluator, FoundPoints &found)
        : m_grid(finder.m_grid), m_found(found), m_known(finder.m_known),
          m_prober(evaluator, finder.m_prober.left(), finder.m_prober.cancel(), m_known),
          m_shown(finder.m_shown), m_pixelRow(finder.m_pixelRow), m_noise(finder.m_noise),
          m_stretch(finder.m_stretch), m_workers(nullptr)
    {}

    // The stretches without answers first: the X their edges were refined to join the
    // stretches with answers beside them, so that what lies between an edge and the next
    // grid point (a pole beside a one-point gap) is looked at too.
    void run()
    {
        struct GridRun
        {
            std::size_t first, last;
            bool answered;
            std::optional<End> from, to; // refined edges, for answered stretches
        };
        std::vector<GridRun> stretches;
        for (std::size_t i = 0; i < m_grid.size();) {
            const bool answered = m_grid[i].point.value.has_value();
            std::size_t j = i;
            while (j + 1 < m_grid.size() && m_grid[j + 1].point.value.has_value() == answered)
                ++j;
            stretches.push_back({i, j, answered, std::nullopt, std::nullopt});
            i = j + 1;
        }
        std::vector<const GridRun *> gaps;
        for (const GridRun &stretch : stretches)
            if (!stretch.answered)
                gaps.push_back(&stretch);
        warm(gaps.size(),
             [&gaps](std::size_t i, Finder &helper) { helper.gap(gaps[i]->first, gaps[i]->last); });
        for (std::size_t s = 0; s < stretches.size(); ++s) {
            if (stretches[s].answered)
                continue;
            auto [before, after] = gap(stretches[s].first, stretches[s].last);
            if (s > 0)
                stretches[s - 1].to = std::move(before);
            if (s + 1 < stretches.size())
                stretches[s + 1].from = std::move(after);
        }
        for (GridRun &stretch : stretches) {
            if (!stretch.answered)
                continue;
            std::vector<End> points;
            if (stretch.from && stretch.from->x < m_grid[stretch.first].x)
                points.push_back(std::move(*stretch.from));
            for (std::size_t k = stretch.first; k <= stretch.last; ++k)
                points.push_back(endOf(m_grid[k]));
            if (stretch.to && stretch.to->x > m_grid[stretch.last].x)
                points.push_back(std::move(*stretch.to));
            answeredStretch(std::move(points));
        }
        m_found.evaluations = m_prober.evaluations();
        m_found.cancelled = m_prober.cancelled();
        m_found.anyWithoutAnswer = m_found.anyWithoutAnswer || m_prober.anyWithoutAnswer();
        sortAndMerge();
    }

private:
    // The answers along end grow beyond the shown range by a whole range, and still grew by
    // a pixel row over its last few moves that changed the answer (a jump's side has settled
    // by then; a spike the grid hit stands alone). Moves that left the answer as it was
    // (the calculator's rounding of 3*X beside 1/3, say) do not count.
    bool unbounded(const End &end) const
    {
        if (!farOut(end.y()))
            return false;
        const std::vector<double> &trail = end.trail;
        std::size_t from = trail.size() - 1;
        for (std::size_t moves = 0; moves < kSettlingMoves && from > 0; --from)
            if (trail[from - 1] != trail[from])
                ++moves;
        return from == trail.size() - 1 ||
               std::abs(trail.back()) - std::abs(trail[from]) >= m_pixelRow;
    }

    // Beyond the shown range by more than the range itself.
    bool farOut(double y) const
    {
        const double span = m_shown.high - m_shown.low;
        return y > m_shown.high + span || y < m_shown.low - span;
    }

    // The calculator's last digit of an answer, or of the shown range where that is larger:
    // answers closer than this are alike.
    double flatness(double answer) const { return std::max(lastDigit(answer), m_noise); }

    void add(PointKind kind, const End &at)
    {
        m_found.points.push_back({kind, at.x, at.x, at.value.answer, true});
    }

    // A zero or turn that could not be refined is not listed: the search says so instead.
    void unlisted() { m_found.notAllListed = true; }

    // Grid points first to last have no answer; their neighbours, where there are any, have.
    // Gives the refined edges of a gap: the last X with an answer before it and the first
    // after it.
    std::pair<std::optional<End>, std::optional<End>> gap(std::size_t first, std::size_t last)
    {
        std::optional<End> before, after;
        End from = endOf(m_grid[first]), to = endOf(m_grid[last]);
        if (first > 0) {
            Bracket edge = bisect(endOf(m_grid[first - 1]), from, answeredIsLow);
            before = std::move(edge.low);
            from = std::move(edge.high);
        }
        if (last + 1 < m_grid.size()) {
            Bracket edge = bisect(to, endOf(m_grid[last + 1]), answeredIsHigh);
            to = std::move(edge.low);
            after = std::move(edge.high);
        }
        std::string message = from.value.message;
        for (std::size_t i = first; i <= last && message.empty(); ++i)
            message = m_grid[i].point.message;
        // Beside a pole the curve runs into it: its edges stay out of the stretches.
        if (addGap(from, to, before, after, message))
            return {};
        return {std::move(before), std::move(after)};
    }

    Bracket bisect(End low, End high, const refinement::Judge &judge)
    {
        return refinement::bisect(m_prober, std::move(low), std::move(high), judge);
    }

    // A point without an answer found between two points that have one, and the edges of the
    // gap around it. True when it is a pole.
    bool hiddenGap(const End &low, const End &hole, const End &high)
    {
        Bracket left = bisect(low, hole, answeredIsLow);
        Bracket right = bisect(hole, high, answeredIsHigh);
        // The curve may meet 0 where its answers end (the square root of what falls to 0).
        for (const End *edge : {&left.low, &right.high})
            if (edge->y() == 0)
                add(PointKind::Zero, *edge);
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

    // Points that all have an answer, in X order: breaks cut them into pieces. Where the grid
    // does not follow the curve, no break is looked for.
    void answeredStretch(std::vector<End> points)
    {
        m_own.points = std::move(points);
        m_own.unsure.assign(m_own.points.size(), false);
        const std::size_t last = m_own.points.size() - 1;
        warm(last, [](std::size_t k, Finder &helper) {
            if (const std::optional<double> x = helper.betweenOf(k))
                helper.m_prober.at(*x);
        });
        lookBetween();
        warmPieces();
        std::size_t start = 0;
        for (std::size_t k = 0; k < last; ++k) {
            const BreakTest test = testAfter(k);
            if (test == BreakTest::Unsure)
                m_own.unsure[k] = true;
            if (test == BreakTest::Break) {
                piece(start, k);
                start = k + 1;
            }
        }
        piece(start, last);
    }

    // The break tests of the stretch made at once, then the searches of the pieces they cut
    // it into.
    void warmPieces()
    {
        if (!spreads())
            return;
        const std::size_t last = m_stretch.points.size() - 1;
        std::vector<std::size_t> tested;
        for (std::size_t k = 0; k < last; ++k)
            if (m_stretch.holeAfter[k] ||
                (!m_stretch.unfollowed[k] && std::abs(y(k + 1) - y(k)) >= m_pixelRow))
                tested.push_back(k);
        std::vector<BreakTest> tests(last, BreakTest::None);
        warm(tested.size(), [&](std::size_t i, Finder &helper) {
            tests[tested[i]] = helper.testAfter(tested[i]);
        });
        // The pieces' searches read which tests could not be finished, until the tests are
        // made in turn.
        for (std::size_t k = 0; k < last; ++k)
            m_own.unsure[k] = tests[k] == BreakTest::Unsure;
        std::vector<Search> searches;
        std::size_t start = 0;
        for (std::size_t k = 0; k <= last; ++k)
            if (k == last || tests[k] == BreakTest::Break) {
                for (Search &search : pieceSearches(start, k))
                    searches.push_back(std::move(search));
                start = k + 1;
            }
        warm(searches.size(), [&searches](std::size_t i, Finder &helper) { searches[i](helper); });
        m_own.unsure.assign(m_own.points.size(), false);
    }

    // Whether the curve breaks after point k: at a point without an answer found between, or
    // at a jump, where the grid follows the curve.
    BreakTest testAfter(std::size_t k)
    {
        const std::vector<End> &points = m_stretch.points;
        if (m_stretch.holeAfter[k]) {
            hiddenGap(points[k], *m_stretch.holeAfter[k], points[k + 1]);
            return BreakTest::Break;
        }
        return m_stretch.unfollowed[k] ? BreakTest::None : breakAfter(k);
    }

    // The X looked at between points k and k + 1; none where no X text lies between.
    std::optional<double> betweenOf(std::size_t k) const
    {
        const std::vector<End> &points = m_stretch.points;
        const double width = points[k + 1].x - points[k].x;
        const double between = asWritten(points[k].x + kBetweenShare * width);
        if (between == points[k].x || between == points[k + 1].x)
            return std::nullopt;
        return between;
    }

    // The points looked at also between each two of them. If the grid follows the curve, the
    // curve turns where the grid shows it turning, once in each such place; a turn between
    // grid points that the grid does not show, or two where it shows one, means the curve
    // turns faster there than the grid can follow: no break, zero or turn is made up there.
    // The points between lie off the middle: a curve that looks the same at half the grid's
    // step as at the whole step can still turn far faster. One without an answer is a gap
    // the grid missed.
    void lookBetween()
    {
        Stretch &s = m_own;
        s.fine.clear();
        s.gridOf.clear();
        s.fineOf.clear();
        s.holeAfter.assign(s.points.size(), std::nullopt);
        const std::size_t last = s.points.size() - 1;
        for (std::size_t k = 0; k <= last; ++k) {
            s.fineOf.push_back(s.fine.size());
            s.fine.push_back(s.points[k]);
            s.gridOf.push_back(double(k));
            if (k == last)
                break;
            const std::optional<double> between = betweenOf(k);
            if (!between)
                continue;
            std::optional<PointValue> value = m_prober.at(*between);
            if (value && !value->value) {
                s.holeAfter[k].emplace(*between, std::move(*value));
            } else if (value) {
                s.fine.emplace_back(*between, std::move(*value));
                s.gridOf.push_back(double(k) + kBetweenShare);
            }
        }
        // Around a turn the grid does not show, its neighbours' picture is no better.
        s.unfollowed.assign(s.points.size(), false);
        auto markUnfollowed = [&s, last](std::size_t low, std::size_t high) {
            low -= std::min(low, kUnfollowedReach);
            high = std::min(high + kUnfollowedReach, last);
            for (std::size_t k = low; k < high; ++k)
                s.unfollowed[k] = true;
        };
        const std::vector<TurnAt> coarse = turnsOf(s.points, 0, last);
        const std::vector<TurnAt> fine = turnsOf(s.fine, 0, s.fine.size() - 1);
        std::vector<int> finesInside(coarse.size(), 0);
        for (const TurnAt &turn : fine) {
            const double at = s.fine[turn.inside].x;
            bool seen = false;
            for (std::size_t g = 0; g < coarse.size(); ++g)
                if (coarse[g].kind == turn.kind && s.points[coarse[g].before].x < at &&
                    at < s.points[coarse[g].after].x) {
                    ++finesInside[g];
                    seen = true;
                }
            // Where the grid shows the curve level, it cannot show a turn there either.
            bool level = false;
            for (std::size_t k = gridBelow(turn.before); k < gridAbove(turn.after); ++k)
                level = level || direction(s.points, k) == 0;
            if (!seen && !level)
                markUnfollowed(gridBelow(turn.before), gridAbove(turn.after));
        }
        for (std::size_t g = 0; g < coarse.size(); ++g)
            if (finesInside[g] != 1)
                markUnfollowed(coarse[g].before, coarse[g].after);
        // Where that is so over much of the stretch, the curve turns too fast for the grid
        // all along it.
        const auto count = std::count(s.unfollowed.begin(), s.unfollowed.end(), true);
        if (double(count) > kUnfollowedShare * double(last))
            s.unfollowed.assign(s.points.size(), true);
    }

    double y(std::size_t k) const { return m_stretch.points[k].y(); }

    // A break is a jump that does not shrink below a pixel row however often its interval is
    // halved, down to neighbouring X texts, and is larger there than the curve's steps just
    // beside it; a continuous curve's shrinks or runs on as steeply. The half with the larger
    // jump is followed.
    BreakTest breakAfter(std::size_t k)
    {
        if (!(std::abs(y(k + 1) - y(k)) >= m_pixelRow))
            return BreakTest::None;
        const double row = m_pixelRow;
        const Bracket bracket =
            bisect(m_stretch.points[k], m_stretch.points[k + 1],
                   [row](const End &low, const PointValue &middle, const End &high) {
                       if (!middle.value)
                           return Verdict::Hole;
                       const double lower = std::abs(*middle.value - low.y());
                       const double upper = std::abs(high.y() - *middle.value);
                       if (std::max(lower, upper) < row)
                           return Verdict::Done;
                       return lower >= upper ? Verdict::High : Verdict::Low;
                   });
        if (bracket.outcome == Outcome::Spent)
            return BreakTest::Unsure;
        // Points at neighbouring X texts from the start (a range narrower than the
        // calculator's digits) show no break: nothing lies between them.
        if (bracket.outcome == Outcome::Done || bracket.steps == 0)
            return BreakTest::None;
        if (bracket.outcome == Outcome::Hole) {
            hiddenGap(bracket.low, *bracket.stop, bracket.high);
            return BreakTest::Break;
        }
        const bool pole = unbounded(bracket.low) && unbounded(bracket.high);
        const bool across = signOf(bracket.low.y()) * signOf(bracket.high.y()) < 0;
        if (!(pole && across)) {
            const std::optional<bool> steep = runsOnSteeply(bracket.low, bracket.high);
            if (!steep)
                return BreakTest::Unsure;
            if (*steep)
                return BreakTest::None;
        }
        addBreak(bracket.low, bracket.high, pole);
        return BreakTest::Break;
    }

    // The step between two neighbouring X texts is no larger than twice a step beside it, the
    // X texts next to them outside: the curve runs on as steeply there. Where the steps
    // beside have no answer it does not. Nothing where the refinement is spent first: the
    // break test could not be finished.
    std::optional<bool> runsOnSteeply(const End &low, const End &high)
    {
        const double spacing = asWritten(high.x) - asWritten(low.x);
        const std::optional<PointValue> below = m_prober.at(asWritten(low.x - spacing));
        const std::optional<PointValue> above =
            below ? m_prober.at(asWritten(high.x + spacing)) : std::nullopt;
        if (!above)
            return std::nullopt;
        if (!below->value || !above->value)
            return false;
        const double step = std::abs(high.y() - low.y());
        const double beside =
            std::max(std::abs(low.y() - *below->value), std::abs(*above->value - high.y()));
        return step <= kSteepRun * beside;
    }

    // At the end with the shorter X text (the one the user would type), else the one whose
    // answer is farther out, as a pole's is.
    void addBreak(const End &low, const End &high, bool pole)
    {
        const std::size_t lowDigits = digitsOf(numberText(low.x));
        const std::size_t highDigits = digitsOf(numberText(high.x));
        const bool takeLow = lowDigits != highDigits ? lowDigits < highDigits
                                                     : std::abs(low.y()) >= std::abs(high.y());
        add(pole ? PointKind::Pole : PointKind::Jump, takeLow ? low : high);
    }

    // Points first to last: one unbroken piece of curve, with the points between them. A
    // zero is where the answer is 0, or changes sign between two X with answers; a run of
    // answers 0 (a flat stretch at 0) is one zero, at its middle.
    void piece(std::size_t first, std::size_t last)
    {
        const std::vector<End> &fine = m_stretch.fine;
        const std::size_t fineFirst = m_stretch.fineOf[first], fineLast = m_stretch.fineOf[last];
        for (std::size_t i = fineFirst; i <= fineLast; ++i) {
            if (fine[i].y() != 0)
                continue;
            std::size_t end = i;
            while (end + 1 <= fineLast && fine[end + 1].y() == 0)
                ++end;
            add(PointKind::Zero, fine[i + (end - i) / 2]);
            i = end;
        }
        for (const Search &search : pieceSearches(first, last))
            search(*this);
    }

    // The searches of the piece from point first to last, in the order it makes them: each
    // sign change between its points, then each turn. Where the grid does not follow the
    // curve, the search only says that not every point is listed.
    using Search = std::function<void(Finder &)>;
    std::vector<Search> pieceSearches(std::size_t first, std::size_t last) const
    {
        const std::vector<End> &fine = m_stretch.fine;
        const std::size_t fineFirst = m_stretch.fineOf[first], fineLast = m_stretch.fineOf[last];
        const Search unlisted = [](Finder &finder) { finder.unlisted(); };
        std::vector<Search> searches;
        for (std::size_t i = fineFirst; i < fineLast; ++i) {
            if (signOf(fine[i].y()) * signOf(fine[i + 1].y()) >= 0)
                continue;
            const std::size_t k = gridBelow(i);
            if (m_stretch.unfollowed[k])
                searches.push_back(unlisted);
            else if (!m_stretch.unsure[k] || runsOn(k, first, last))
                searches.push_back([i](Finder &finder) {
                    finder.zeroBetween(finder.m_stretch.fine[i], finder.m_stretch.fine[i + 1]);
                });
        }
        for (const TurnAt &turn : turnsOf(fine, fineFirst, fineLast)) {
            bool followed = true;
            for (std::size_t k = gridBelow(turn.before); k < gridAbove(turn.after); ++k)
                followed = followed && !m_stretch.unfollowed[k];
            if (followed)
                searches.push_back([turn, fineFirst, fineLast](Finder &finder) {
                    finder.turn(turn, fineFirst, fineLast);
                });
            else
                searches.push_back(unlisted);
        }
        return searches;
    }

    // The grid point at or below, and at or above, the fine point i.
    std::size_t gridBelow(std::size_t i) const
    {
        return std::size_t(std::floor(m_stretch.gridOf[i]));
    }
    std::size_t gridAbove(std::size_t i) const
    {
        return std::size_t(std::ceil(m_stretch.gridOf[i]));
    }

    // The step after point k is no larger than twice a neighbouring one's: where the break
    // test could not be made, the curve at least shows no break there, so a sign change
    // that may be a pole is never called a zero.
    bool runsOn(std::size_t k, std::size_t first, std::size_t last) const
    {
        const double step = std::abs(y(k + 1) - y(k));
        const double before = k > first ? std::abs(y(k) - y(k - 1)) : 0;
        const double after = k + 1 < last ? std::abs(y(k + 2) - y(k + 1)) : 0;
        return step <= 2 * std::max(before, after);
    }

    // The sign changes between low and high: refined until the X texts meet (or the answer
    // is 0), then the nearer of the two, written as the shortest decimal with its answer.
    void zeroBetween(const End &low, const End &high)
    {
        const double noise = flatness(std::max(std::abs(low.y()), std::abs(high.y())));
        const Bracket bracket = refinement::signChange(m_prober, low, high, noise);
        switch (bracket.outcome) {
        case Outcome::Hole:
            hiddenGap(bracket.low, *bracket.stop, bracket.high);
            return;
        case Outcome::Spent:
        case Outcome::Unfollowed:
            return unlisted();
        case Outcome::Done:
            return add(PointKind::Zero, *bracket.stop);
        case Outcome::Met:
            break;
        }
        add(PointKind::Zero, zeroAt(bracket.low, bracket.high));
    }

    // Of two neighbouring X texts with answers of either sign, the X text nearest to where
    // the calculator's answers cross 0. The calculator rounds each step of a formula to 15
    // digits, so neighbouring X may share an answer (X*3000 at -9.96 and -9.95999999999999):
    // then the answers are a staircase, and the zero lies between the middles of the two
    // steps, as far from each as its answer is from 0. Otherwise the one whose answer is
    // clearly nearer 0; else, where the rounding leaves the two answers no guide, the one
    // nearer the zero of a line fitted to the answers around them; else the fewer digits.
    End zeroAt(const End &low, const End &high)
    {
        const double spacing = asWritten(high.x) - asWritten(low.x);
        const Alike below = alikeBeyond(low, -spacing), above = alikeBeyond(high, spacing);
        const double lowSize = std::abs(low.y()), highSize = std::abs(high.y());
        if (below.count > 1 || above.count > 1) {
            const double lowMiddle = (below.farthest + low.x) / 2;
            const double highMiddle = (high.x + above.farthest) / 2;
            const double zero =
                lowMiddle + (highMiddle - lowMiddle) * lowSize / (lowSize + highSize);
            const double steps = std::round((zero - low.x) / spacing);
            if (steps <= 0)
                return End(asWritten(low.x + std::max(steps, 1.0 - below.count) * spacing),
                           low.value);
            return End(asWritten(high.x + std::min(steps - 1, above.count - 1.0) * spacing),
                       high.value);
        }
        if (std::max(lowSize, highSize) > kClearlyNearer * std::min(lowSize, highSize))
            return lowSize < highSize ? low : high;
        if (const std::optional<refinement::FittedZero> fit =
                refinement::fittedZero(m_prober, low, high)) {
            // Half way between the two X texts, within the fit's error, it leaves open.
            if (std::abs(fit->steps - 0.5) > 2 * fit->error)
                return fit->steps < 0.5 ? low : high;
        }
        if (std::max(lowSize, highSize) > 2 * std::min(lowSize, highSize))
            return lowSize < highSize ? low : high;
        return digitsOf(numberText(high.x)) < digitsOf(numberText(low.x)) ? high : low;
    }

    // The X texts beyond end, a step apart, with the same answer as end: how many there are
    // with end itself (up to a few), and the farthest of them.
    struct Alike
    {
        double farthest;
        int count;
    };
    Alike alikeBeyond(const End &end, double step)
    {
        Alike alike{end.x, 1};
        for (int i = 1; i <= kAlikeUnits; ++i) {
            const double x = asWritten(end.x + i * step);
            const std::optional<PointValue> value = m_prober.at(x);
            if (!value || value->answer != end.value.answer)
                break;
            alike = {x, i + 1};
        }
        return alike;
    }

    // Rises, falls or neither (by no more than the calculator's last digit).
    int direction(const std::vector<End> &points, std::size_t k) const
    {
        const double step = points[k + 1].y() - points[k].y();
        const double larger = std::max(std::abs(points[k].y()), std::abs(points[k + 1].y()));
        return std::abs(step) <= flatness(larger) ? 0 : (step < 0 ? -1 : 1);
    }

    // Where the answers of points first to last rise and then fall, or fall and then rise:
    // the last point before, the first after, and the best between.
    struct TurnAt
    {
        std::size_t before, inside, after;
        PointKind kind;
    };
    std::vector<TurnAt> turnsOf(const std::vector<End> &points, std::size_t first,
                                std::size_t last) const
    {
        std::vector<TurnAt> found;
        int previous = 0;
        std::size_t previousStep = first;
        for (std::size_t k = first; k < last; ++k) {
            const int now = direction(points, k);
            if (now == 0)
                continue;
            if (previous != 0 && now != previous) {
                const double sense = previous > 0 ? 1 : -1;
                std::size_t inside = previousStep + 1;
                for (std::size_t i = previousStep + 2; i <= k; ++i)
                    if (sense * points[i].y() > sense * points[inside].y())
                        inside = i;
                found.push_back({previousStep, inside, k + 1,
                                 previous > 0 ? PointKind::Maximum : PointKind::Minimum});
            }
            previous = now;
            previousStep = k;
        }
        return found;
    }

    // The curve turns between fine points before and after: refined to where the answers no
    // longer tell X apart, then the simplest decimal with as good an answer. A turn that
    // cannot be refined (the refinement spent, or the curve not one hump there) is not
    // listed. Answers that never level off and grow far out are a pole between grid points
    // (1/(3*X-1)^2). A turn of the other sign than the points beside it has a zero on each
    // side that they do not show.
    void turn(const TurnAt &at, std::size_t fineFirst, std::size_t fineLast)
    {
        const double sense = at.kind == PointKind::Maximum ? 1 : -1;
        const refinement::Turn found =
            refinement::turnBetween(m_prober, m_stretch.fine[at.before], m_stretch.fine[at.inside],
                                    m_stretch.fine[at.after], sense, m_noise);
        // Edges refined from the grid's points, whose answers show over the whole way
        // whether they grow without bound.
        const End &gridLow = m_stretch.points[gridBelow(at.before)];
        const End &gridHigh = m_stretch.points[gridAbove(at.after)];
        if (found.hole) {
            hiddenGap(gridLow, *found.hole, gridHigh);
            return;
        }
        if (found.spent || found.unfollowed)
            return unlisted();
        if (!found.flat && farOut(found.best.y())) {
            add(PointKind::Pole, found.best);
            return;
        }
        const std::optional<End> best = simplest(found.best, gridLow.x, gridHigh.x, sense);
        if (!best)
            return unlisted();
        add(at.kind, *best);
        if (best->y() == 0)
            add(PointKind::Zero, *best); // a touching zero
        else
            zerosBesideTurn(*best, fineFirst, fineLast);
    }

    // The fine points just before and after the turn at; where both have the other sign, or
    // one has and the other is 0, they show no sign change there.
    void zerosBesideTurn(const End &at, std::size_t fineFirst, std::size_t fineLast)
    {
        std::size_t above = fineFirst;
        const std::vector<End> &fine = m_stretch.fine;
        while (above <= fineLast && fine[above].x <= at.x)
            ++above;
        if (above == fineFirst || above > fineLast)
            return;
        const End &low = fine[above - 1], &high = fine[above];
        if (signOf(low.y()) * signOf(high.y()) < 0)
            return; // the sign change between them is refined already
        if (signOf(low.y()) == -signOf(at.y()) && low.x < at.x)
            zeroBetween(low, at);
        if (signOf(high.y()) == -signOf(at.y()))
            zeroBetween(at, high);
    }

    // The decimal with the fewest digits between low and high whose answer is as good as
    // best's within the last digit; the curve is one hump there, so it is the same extreme.
    // Nothing when the refinement is spent before one is found.
    std::optional<End> simplest(const End &best, double low, double high, double sense)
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
                std::optional<PointValue> value = m_prober.at(x);
                if (!value)
                    return std::nullopt;
                if (!value->value)
                    return best;
                if (sense * *value->value >= good)
                    return End(x, std::move(*value));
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

    // Whether searches are spread over the workers: there are several and answers to share
    // through, the budget is not spent, and the formula is slow enough to gain by it.
    bool spreads() const
    {
        return m_workers && m_workers->count() > 1 && m_known && m_prober.left() > 0 &&
               m_known->secondsPerPoint() > kSpreadPointSeconds;
    }

    // Makes search(i, helper) for each i from 0 to count - 1, each on a helper of its own,
    // spread over the workers, so that the answers the same searches of this finder need are
    // known when it makes them. Before any point is timed, the first search is made alone, on
    // this thread, to time the formula.
    void warm(std::size_t count, const std::function<void(std::size_t, Finder &)> &search)
    {
        if (!m_workers || m_workers->count() < 2 || !m_known || count < 2)
            return;
        std::size_t first = 0;
        if (m_known->secondsPerPoint() == 0) {
            FoundPoints dropped;
            Finder helper(*this, m_prober.evaluator(), dropped);
            search(0, helper);
            first = 1;
        }
        if (!spreads())
            return;
        m_workers->run(count - first, [&](std::size_t task, PointEvaluator &evaluator) {
            FoundPoints dropped;
            Finder helper(*this, evaluator, dropped);
            search(first + task, helper);
        });
    }

    const std::vector<GridPoint> &m_grid;
    FoundPoints &m_found;
    KnownAnswers *m_known; // none: each X the searches look at is worked out
    refinement::Prober m_prober;
    ValueRange m_shown;
    double m_pixelRow = 0;
    double m_noise = 0; // the last digit of the shown range
    Stretch m_own;      // the answered stretch being looked at
    // What the searches look at: this finder's own stretch, or a helper's finder's.
    const Stretch &m_stretch;
    Workers *m_workers; // none for a helper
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
    const std::size_t before = search.known ? search.known->workedOut() : 0;
    Finder(evaluator, grid, search, nullptr, found).run();
    found.workedOut = search.known ? search.known->workedOut() - before : found.evaluations;
    return found;
}

FoundPoints findPoints(Workers &workers, const std::vector<GridPoint> &grid, PointSearch search)
{
    KnownAnswers own;
    if (!search.known)
        search.known = &own;
    const std::size_t before = search.known->workedOut();
    FoundPoints found;
    workers.share(1, 1, [&](std::size_t, PointEvaluator &evaluator) {
        Finder(evaluator, grid, search, &workers, found).run();
    });
    found.workedOut = search.known->workedOut() - before;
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

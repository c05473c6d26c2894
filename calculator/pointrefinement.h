#pragma once

#include "calculator/knownanswers.h"
#include "calculator/sampling.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The searches by which the point finder refines what its grid shows: the edge of a stretch
// without answers, a sign change, a turn. Every X they try is a number the calculator writes
// with 15 digits, read back, as X goes into a formula; they end where neighbouring X texts
// meet or the answers no longer tell X apart.
namespace calculator::refinement {

// One unit in the last of the 15 significant digits the calculator writes of value.
double lastDigit(double value);

// X as it goes into the formula: its text, read back.
double asWritten(double x);

// The significant digits of a number text: "1.4142135623731" has 14, "0.5" and "5E-05" one.
std::size_t digitsOf(const std::string &text);

// A point looked at, with the answers it had as a search moved it (the first is where it
// began).
struct End
{
    double x;
    PointValue value;
    std::vector<double> trail;

    End(double at, PointValue point);
    double y() const { return *value.value; }
};

// The evaluations a search may make: counted against a budget, none once cancelled. With
// known answers, an X known already is taken from them and not worked out again; it counts
// against the budget all the same, so that a search goes as far with them as without.
class Prober
{
public:
    Prober(PointEvaluator &evaluator, std::size_t budget, const std::atomic<bool> *cancel,
           KnownAnswers *known = nullptr);

    // Nothing when the budget is spent or the search was cancelled.
    std::optional<PointValue> at(double x);
    // The same as an End; nothing also when x has no answer.
    std::optional<End> answeredAt(double x);

    std::size_t evaluations() const { return m_evaluations; }
    // The evaluations the budget still allows.
    std::size_t left() const { return m_budget; }
    bool cancelled() const { return m_cancelled; }
    bool anyWithoutAnswer() const { return m_anyWithoutAnswer; }
    PointEvaluator &evaluator() const { return m_evaluator; }
    const std::atomic<bool> *cancel() const { return m_cancel; }
    KnownAnswers *known() const { return m_known; }

private:
    PointEvaluator &m_evaluator;
    std::size_t m_budget;
    const std::atomic<bool> *m_cancel;
    KnownAnswers *m_known;
    std::size_t m_evaluations = 0;
    bool m_cancelled = false;
    bool m_anyWithoutAnswer = false;
};

// How a search ended.
enum class Outcome {
    Met,        // the X texts of the bracket met (or, around 0, it shrank to nothing)
    Done,       // the judge found what was looked for at stop
    Hole,       // stop has no answer where both ends have one
    Spent,      // the budget ran out first
    Unfollowed, // the answers inside showed a shape the search's own cannot have
};

struct Bracket
{
    End low, high;
    std::optional<End> stop; // for Done and Hole
    Outcome outcome = Outcome::Met;
    int steps = 0; // evaluations made; none when the ends were neighbouring X texts
};

// What a bisection makes of its midpoint.
enum class Verdict {
    Low,  // the midpoint becomes the low end
    High, // the midpoint becomes the high end
    Done, // the midpoint is what was looked for
    Hole, // the midpoint has no answer
};

using Judge = std::function<Verdict(const End &low, const PointValue &middle, const End &high)>;

// Halves low..high until its two X texts meet or judge decides.
Bracket bisect(Prober &prober, End low, End high, const Judge &judge);

// The answers a search met between two grid points, in X order: a curve the grid follows
// turns at most once there. Rises and falls smaller than the tolerance (the calculator's
// rounding, which may leave neighbouring answers a little out of order) are no turns.
class ShapeWatch
{
public:
    ShapeWatch(int mostTurns, double tolerance) : m_mostTurns(mostTurns), m_tolerance(tolerance) {}
    // False once the answers seen turn more often than the grid could follow.
    bool add(double x, double y);

private:
    int m_mostTurns;
    double m_tolerance;
    std::vector<std::pair<double, double>> m_seen; // in X order
};

// Where the answers change sign between low and high (answers of either sign, neither 0):
// Done at an answer of 0, or Met at two neighbouring X texts with answers of either sign.
// Unfollowed when the answers inside turn more than once: the curve turns faster than the
// grid follows. noise is the calculator's last digit there.
Bracket signChange(Prober &prober, End low, End high, double noise);

// Where a one-hump curve turns between low and high, around inside (an X between them whose
// answer is at least as good as theirs): sense 1 for a maximum, -1 for a minimum. Answers
// closer than the calculator's last digit of them, or than noise, are alike.
struct Turn
{
    End best;
    End low, high;           // the bracket it ended with
    bool flat = false;       // its answers no longer tell X apart
    std::optional<End> hole; // an X without an answer inside
    bool spent = false;
    bool unfollowed = false; // the answers inside turned more than once
};
Turn turnBetween(Prober &prober, End low, End inside, End high, double sense, double noise);

// Where a straight line fitted to the answers around two neighbouring X texts with answers of
// either sign meets 0, in steps between them from low (0 at low, 1 at high), and the error of
// that; nothing when no line can be fitted.
struct FittedZero
{
    double steps;
    double error;
};
std::optional<FittedZero> fittedZero(Prober &prober, const End &low, const End &high);

} // namespace calculator::refinement

#pragma once

#include "calculator/sampling.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// The answers of one formula worked out so far, each kept under X as it goes into the formula
// (its text, so that two X the calculator writes alike share one): what a curve, its points and
// every search among them share, so that no X is worked out twice. Any thread may use it.
namespace calculator {

class KnownAnswers
{
public:
    // The answer at x: known already, or worked out now by evaluator. Where another thread is
    // working the same X out, it waits for that answer rather than work it out again.
    PointValue at(PointEvaluator &evaluator, double x);
    // The answer at x if it is known.
    std::optional<PointValue> find(double x) const;
    // An answer worked out elsewhere (a curve's); one known already stays.
    void add(double x, const PointValue &point);
    // Work done elsewhere on the same formula: so long for so many points.
    void noteTime(double seconds, std::size_t points);

    // How long one point of the formula takes to work out, on average; 0 before any is timed.
    double secondsPerPoint() const;
    // The X worked out here, not known before.
    std::size_t workedOut() const;

private:
    static std::string keyOf(double x);

    struct Entry
    {
        std::optional<PointValue> value; // empty while a thread works it out
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    std::unordered_map<std::string, Entry> m_answers;
    double m_seconds = 0;
    std::size_t m_timed = 0;
    std::size_t m_workedOut = 0;
};

} // namespace calculator

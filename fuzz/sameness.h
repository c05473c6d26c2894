#pragma once

#include "calculator/calculator.h"
#include "fuzzstore.h"
#include "recordingreporter.h"

#include <array>
#include <optional>
#include <string>

// Whether the one scan gives what the stages give: a formula entered twice into two
// calculators side by side, one working out well-formed formulas in one scan and one sending
// every formula through the stages, both holding stored formulas that call one another. The
// second entry reads the first one's answer as Ans.
namespace sameness {

// What Ans may hold before the first entry: start-up, no answer, and the forms answers take.
inline constexpr std::array<const char *, 8> kAnsBefore{
    "0", "", "-5", "1.5E+20", "1E-05", "-2.5E-07", "0.333333333333333", "3.14159265358979"};

class Side
{
public:
    Side(bool fastPath, const std::string &ans) : m_calculator(m_reporter)
    {
        fillCallingSlots(m_calculator.store());
        m_calculator.setFastPath(fastPath);
        m_calculator.setAns(ans);
    }

    void enter(const std::string &formula)
    {
        m_reporter.messages.clear();
        m_calculator.enter(formula);
    }

    const std::string &ans() const { return m_calculator.ans(); }
    const std::vector<RecordingReporter::Message> &messages() const { return m_reporter.messages; }

private:
    RecordingReporter m_reporter;
    calculator::Calculator m_calculator;
};

// The first difference between the two ways, said in a line; nothing when there is none.
inline std::optional<std::string> difference(const std::string &formula, const std::string &ans)
{
    Side fast(true, ans);
    Side stages(false, ans);
    for (int entry = 1; entry <= 2; ++entry) {
        fast.enter(formula);
        stages.enter(formula);
        if (fast.ans() != stages.ans() || fast.messages() != stages.messages())
            return "entry " + std::to_string(entry) + " with Ans '" + ans + "': answer '" +
                   fast.ans() + "' against '" + stages.ans() + "', " +
                   std::to_string(fast.messages().size()) + " messages against " +
                   std::to_string(stages.messages().size());
    }
    return std::nullopt;
}

} // namespace sameness

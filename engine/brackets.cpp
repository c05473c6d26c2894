#include "engine/brackets.h"

#include "engine/errorcatalogue.h"
#include "engine/flatevaluator.h"

#include <string_view>

namespace engine {

namespace {

// The text right of the bracket being reduced, kept reversed: the work always happens at its
// front, so taking a bracket's contents and putting the answer back cost no more than their
// own length, however deep the brackets are nested.
class ReversedTail
{
public:
    void prepend(std::string_view text) { m_reversed.append(text.rbegin(), text.rend()); }

    // Takes the text up to the first ")" and that bracket too; false when there is none.
    bool takeUpToClosing(std::string &inner)
    {
        size_t at = m_reversed.rfind(')');
        if (at == std::string::npos)
            return false;
        inner.assign(m_reversed.rbegin(), m_reversed.rbegin() + (m_reversed.size() - at - 1));
        m_reversed.resize(at);
        return true;
    }

    std::string text() const { return std::string(m_reversed.rbegin(), m_reversed.rend()); }

private:
    std::string m_reversed;
};

// Shows what a stretch failed with. A division by zero also leaves the formula without an
// answer, and every formula that called it.
FailureKind reportCalculation(FailureKind failure, Run &run)
{
    run.fail(failure);
    if (failure == FailureKind::DividedByZero)
        run.CalcAborted = true;
    return failure;
}

} // namespace

Result calculate(const std::string &Opporations, Run &run)
{
    std::string_view text = Opporations;
    ReversedTail tail;
    std::string inner;
    for (size_t open = text.rfind('('); open != std::string_view::npos; open = text.rfind('(')) {
        tail.prepend(text.substr(open + 1));
        text = text.substr(0, open);
        if (!tail.takeUpToClosing(inner))
            return run.fail(FailureKind::NoClosingBracket);
        Result bracket = Cacu(inner);
        if (!bracket.ok()) {
            const FailureKind shown = reportCalculation(bracket.failure(), run);
            return shown == FailureKind::DividedByZero ? FailureKind::Aborted : shown;
        }
        if (run.CalcAborted)
            return FailureKind::Aborted; // a stored formula called inside divided by zero
        tail.prepend(bracket.text());
    }
    if (run.CalcAborted)
        return FailureKind::Aborted;
    // Without brackets the whole text is the last stretch, and is not copied.
    const bool reduced = text.size() != Opporations.size();
    const std::string rest = reduced ? std::string(text) + tail.text() : std::string();
    Result last = Cacu(reduced ? rest : Opporations);
    if (last.ok())
        return last;
    if (reportCalculation(last.failure(), run) != FailureKind::DividedByZero)
        return last;
    return std::string("0"); // a division by zero in the last stretch leaves the answer 0
}

} // namespace engine

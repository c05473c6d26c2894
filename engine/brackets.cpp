#include "engine/brackets.h"

#include "engine/errorcatalogue.h"
#include "engine/flatevaluator.h"
#include "engine/slots.h"

#include <string_view>

namespace engine {

namespace {

// Numbered codes go out as such, so that a front end can offer to explain them.
void reportFailure(int16_t code, Reporter &reporter)
{
    const std::string message = errorMessage(static_cast<CalcError>(code));
    if (code > 0)
        reporter.showNumberedError(code, message);
    else
        reporter.show(message, false);
}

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

} // namespace

std::string calculate(const std::string &Opporations, EngineState &state, Reporter &reporter)
{
    std::string_view text = Opporations;
    ReversedTail tail;
    std::string inner;
    for (size_t open = text.rfind('('); open != std::string_view::npos; open = text.rfind('(')) {
        tail.prepend(text.substr(open + 1));
        text = text.substr(0, open);
        if (!tail.takeUpToClosing(inner)) {
            reporter.show("Error!\r\nNo \")\"", true);
            return {};
        }
        if (int16_t code = Cacu(inner, state.CacuResult, state, reporter)) {
            reportFailure(code, reporter);
            return {};
        }
        if (state.CalcAborted)
            return {};
        tail.prepend(state.CacuResult);
    }
    if (state.CalcAborted)
        return {};
    // Without brackets the whole text is the last stretch, and is not copied.
    const bool reduced = text.size() != Opporations.size();
    const std::string rest = reduced ? std::string(text) + tail.text() : std::string();
    if (int16_t code = Cacu(reduced ? rest : Opporations, state.CacuResult, state, reporter)) {
        reportFailure(code, reporter);
        return {};
    }
    return state.CacuResult;
}

} // namespace engine

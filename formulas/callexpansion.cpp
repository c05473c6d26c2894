#include "formulas/callexpansion.h"

#include "engine/driver.h"
#include "engine/numbertext.h"
#include "engine/textreplace.h"
#include "engine/tokens.h"
#include "formulas/substitution.h"

#include <array>
#include <deque>
#include <optional>
#include <string_view>

namespace formulas {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A negative value must be one token while the calls are read: '- 3' becomes '-3'. One pass
// does what replacing "- 1", "- 2" and so on in turn would: none of them can make another.
std::string glueMinusToDigits(std::string text)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find("- "); at != std::string::npos; at = text.find("- ", at + 1)) {
        if (at + 2 < text.size() && isDigit(text[at + 2])) {
            out.append(text, from, at + 1 - from); // up to the minus; the space is dropped
            from = at + 2;
        }
    }
    if (from == 0)
        return text;
    out.append(text, from, std::string::npos);
    return out;
}

// The inverse-function name, in lower case, that three letters spell in any case; or none.
const char *inverseName(std::string_view letters)
{
    struct Name
    {
        const char *upper;
        const char *lower;
    };
    for (const Name name : {Name{"TAN", "tan"}, Name{"COS", "cos"}, Name{"SIN", "sin"}}) {
        if (engine::equalsUpperCase(letters, name.upper))
            return name.lower;
    }
    return nullptr;
}

// Puts back the names that splitting "-1" has broken: "tan- 1", "cos- 1" and "sin- 1", in any
// letter case, become "tan-1", "cos-1" and "sin-1". One pass does what a replacement of each in
// turn would: the three can neither overlap nor make one another.
void mendInverseNames(std::string &text)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find("- 1", 3); at != std::string::npos;
         at = text.find("- 1", at + 3)) {
        const char *name = inverseName(std::string_view(text).substr(at - 3, 3));
        if (!name)
            continue;
        out.append(text, from, at - 3 - from).append(name).append("-1");
        from = at + 3;
    }
    if (from == 0)
        return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

// Undoes glueMinusToDigits on the whole text, answers spliced in included, and mends the
// inverse-function names that the "-1" step splits.
std::string splitMinusFromDigits(std::string text)
{
    engine::replaceIn(text, "-1", "- 1");
    mendInverseNames(text);
    // "-2" to "-9" and "-0" in one pass: none of them can make another.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        if (at + 1 < text.size() && isDigit(text[at + 1]) && text[at + 1] != '1') {
            out.append(text, from, at + 1 - from).append(" ");
            from = at + 1;
        }
    }
    if (from == 0)
        return text;
    out.append(text, from, std::string::npos);
    return out;
}

// True when the text holds no call and no empty entry: no "F(" anywhere, no doubled space and
// none at either end.
bool hasNoCallsOrSpareSpaces(const std::string &text)
{
    return text.find("F(") == std::string::npos && text.find("  ") == std::string::npos &&
           !text.starts_with(' ') && !text.ends_with(' ');
}

std::size_t findClosingBracket(const std::vector<std::string_view> &tokens, std::size_t from)
{
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i] == ")")
            return i;
    }
    return std::string::npos;
}

// A bound met in a nested run ends the whole formula; any other failure there leaves that
// call without an answer, and a division by zero leaves the formula without one too.
bool stopsAllCalls(engine::FailureKind kind)
{
    using K = engine::FailureKind;
    return kind == K::CallsTooDeep || kind == K::CallsTooMuchWork || kind == K::CallsStopped;
}

} // namespace

struct FormulaCalls::CallValues
{
    std::array<int16_t, 4> numbers{}; // slot number, then X, Y and Z
};

// Counts how deep the runs of this stage are nested, in the run they share.
class FormulaCalls::Activation
{
public:
    explicit Activation(engine::Run &run) : m_run(run) { ++m_run.CallDepth; }
    ~Activation() { --m_run.CallDepth; }
    Activation(const Activation &) = delete;
    Activation &operator=(const Activation &) = delete;

private:
    engine::Run &m_run;
};

engine::Result FormulaCalls::CalculateFormula(std::string InputStr, engine::Run &run)
{
    Activation activation(run);
    if (run.CallsStopped)
        return engine::FailureKind::CallsStopped;
    std::string upper = glueMinusToDigits(std::move(InputStr));
    engine::upperCaseIn(upper);
    std::string text;
    if (hasNoCallsOrSpareSpaces(upper)) {
        text = std::move(upper); // splitting and joining again would give the same text
    } else {
        std::vector<std::string_view> tokens = engine::splitViewsAtSpaces(upper);
        std::deque<std::string> answers; // the tokens that replace calls point into these
        if (const MaybeFailure failure = replaceCalls(tokens, answers, run))
            return *failure;
        text = engine::joinNonEmpty(tokens);
        engine::replaceUntilStableIn(text, "  ", " ");
    }
    text = splitMinusFromDigits(std::move(text));
    if (text.starts_with("- "))
        text.erase(1, 1);
    if (text.empty())
        return engine::FailureKind::NothingToWorkOut;
    return text;
}

// Calls without end, or too much work in them, stop the whole formula: one message, then no
// answer from any of its runs and no further calls. A run is charged before it starts, for the
// text it will work through as it really is: blanks and sign runs that the first stages fold
// away cost their time there.
FormulaCalls::MaybeFailure FormulaCalls::admitRun(std::size_t length, engine::Run &run) const
{
    const int nesting = run.CallDepth; // of the run to come, one below this one
    run.CallWork += static_cast<long>(length) + kRunCost;
    engine::FailureKind kind;
    std::string bound;
    if (nesting > m_bounds.maxDepth) {
        kind = engine::FailureKind::CallsTooDeep;
        bound = std::to_string(m_bounds.maxDepth);
    } else if (run.CallWork > m_bounds.maxWork) {
        kind = engine::FailureKind::CallsTooMuchWork;
        bound = std::to_string(m_bounds.maxWork);
    } else {
        return std::nullopt;
    }
    run.CallsStopped = true;
    return run.fail(kind, {bound});
}

FormulaCalls::MaybeFailure FormulaCalls::replaceCalls(std::vector<std::string_view> &tokens,
                                                      std::deque<std::string> &answers,
                                                      engine::Run &run)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "F(")
            continue;
        tokens[i] = {};
        const std::size_t close = findClosingBracket(tokens, i + 2);
        const std::size_t count = close == std::string::npos ? 0 : close - i - 1;
        if (count < 2 || count > 4)
            return run.fail(engine::FailureKind::MalformedCall);
        tokens[close] = {};
        CallValues values;
        if (const MaybeFailure failure = readCallValues(tokens, i, count, values, run))
            return failure;
        std::string answer;
        if (const MaybeFailure failure = runStoredFormula(values, run, answer))
            return failure;
        // Written out so that no minus follows the exponent letter: '1E-07' would be split
        // into '1E- 07' below and refused by the format check.
        tokens[i] = answers.emplace_back(engine::negativeExponentAsDecimal(answer));
        for (std::size_t k = i + 1; k <= i + count; ++k)
            tokens[k] = {};
        i = close;
    }
    return std::nullopt;
}

// An empty slot answers "0" without a run; any other is worked out with its values put in,
// once the work bound admits its run. A run that gives no answer leaves the empty text.
FormulaCalls::MaybeFailure FormulaCalls::runStoredFormula(const CallValues &values,
                                                          engine::Run &run,
                                                          std::string &answer) const
{
    const auto &[forno, X, Y, Z] = values.numbers;
    const std::string &stored = m_store.FormulaSlots[static_cast<std::size_t>(forno)];
    if (stored.empty()) {
        answer = "0";
        return std::nullopt;
    }
    const Variables texts = {std::to_string(X), std::to_string(Y), std::to_string(Z)};
    if (const MaybeFailure failure = admitRun(substitutedLength(stored, texts), run))
        return failure;
    engine::Result result = engine::Continous3(run, substituteVariables(stored, texts));
    if (!result.ok() && stopsAllCalls(result.failure()))
        return engine::FailureKind::CallsStopped;
    answer = std::move(result).answer();
    return std::nullopt;
}

// A slot number outside 0 to 100 and a value outside 16 bits end the formula like a
// malformed call: a message and no answer.
FormulaCalls::MaybeFailure FormulaCalls::readCallValues(const std::vector<std::string_view> &tokens,
                                                        std::size_t call, std::size_t count,
                                                        CallValues &values, engine::Run &run) const
{
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view written = tokens[call + 1 + k];
        const std::optional<int16_t> number = engine::roundToInt16(engine::lenientRead(written));
        if (k == 0 && (!number || !isSlotNumber(*number)))
            return run.fail(engine::FailureKind::NoSuchFormula,
                            {written, std::to_string(kStoredSlots)});
        if (!number)
            return run.fail(engine::FailureKind::CallValueOutOfRange, {written});
        values.numbers[k] = *number;
    }
    return std::nullopt;
}

} // namespace formulas

#include "formulas/callexpansion.h"

#include "engine/numbertext.h"
#include "engine/textreplace.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace formulas {

namespace {

constexpr const char *kMalformedCall =
    "Syntax Error @ f(), Currently support up to 3 Variables only";
constexpr const char *kDigitsGlueOrder = "1234567890";

std::vector<std::string> splitAtSpaces(const std::string &text)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t space = text.find(' '); space != std::string::npos;
         space = text.find(' ', start)) {
        tokens.emplace_back(text, start, space - start);
        start = space + 1;
    }
    tokens.emplace_back(text, start);
    return tokens;
}

std::string joinNonEmpty(const std::vector<std::string> &tokens)
{
    std::string text;
    for (const std::string &token : tokens) {
        if (!token.empty())
            text.append(token).append(" ");
    }
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A negative value must be one token while the calls are read: '- 3' becomes '-3'.
std::string glueMinusToDigits(std::string text)
{
    for (const char digit : std::string_view(kDigitsGlueOrder)) {
        const char spaced[] = {'-', ' ', digit, '\0'};
        const char glued[] = {'-', digit, '\0'};
        text = engine::replaceAll(text, spaced, glued);
    }
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string replaceAllIgnoringCase(std::string_view text, std::string_view find,
                                   std::string_view by)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.size() - at >= find.size() &&
            equalIgnoringCase(text.substr(at, find.size()), find)) {
            out.append(by);
            at += find.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

// Undoes glueMinusToDigits on the whole text, answers spliced in included, and mends the
// inverse-function names that the "-1" step splits.
std::string splitMinusFromDigits(std::string text)
{
    text = engine::replaceAll(text, "-1", "- 1");
    for (const char *name : {"tan-1", "cos-1", "sin-1"}) {
        const std::string split = std::string(name, 4) + " 1";
        text = replaceAllIgnoringCase(text, split, name);
    }
    for (const char digit : std::string_view(kDigitsGlueOrder).substr(1)) {
        const char glued[] = {'-', digit, '\0'};
        const char spaced[] = {'-', ' ', digit, '\0'};
        text = engine::replaceAll(text, glued, spaced);
    }
    return text;
}

std::size_t findClosingBracket(const std::vector<std::string> &tokens, std::size_t from)
{
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i] == ")")
            return i;
    }
    return std::string::npos;
}

std::string valueOutOfRangeMessage(const std::string &written)
{
    return "Error @ f(): the value " + written +
           " is out of range. X, Y and Z must lie between -32768 and 32767.";
}

} // namespace

struct FormulaCalls::CallValues
{
    std::array<int16_t, 4> numbers{}; // slot number, then X, Y and Z
};

// Counts how deep the runs of this stage are nested, and starts the shared state afresh when
// a formula typed in (not a stored one) reaches the stage.
class FormulaCalls::Activation
{
public:
    explicit Activation(FormulaCalls &calls) : m_calls(calls)
    {
        if (m_calls.m_depth++ == 0) {
            m_calls.m_nestedRuns = 0;
            m_calls.m_stopped = false;
        }
    }
    ~Activation() { --m_calls.m_depth; }
    Activation(const Activation &) = delete;
    Activation &operator=(const Activation &) = delete;

private:
    FormulaCalls &m_calls;
};

std::string FormulaCalls::CalculateFormula(const std::string &InputStr, engine::Engine &engine)
{
    Activation activation(*this);
    if (!admitRun(engine.reporter))
        return {};
    std::vector<std::string> tokens = splitAtSpaces(engine::upperCase(glueMinusToDigits(InputStr)));
    if (!replaceCalls(tokens, engine))
        return {};
    std::string text = engine::replaceUntilStable(joinNonEmpty(tokens), "  ", " ");
    text = splitMinusFromDigits(std::move(text));
    if (text.starts_with("- "))
        text.erase(1, 1);
    return text;
}

// Calls without end, or too many of them, stop the whole formula: one message, then no answer
// from any of its runs and no further calls.
bool FormulaCalls::admitRun(engine::Reporter &reporter)
{
    if (m_stopped)
        return false;
    const int nesting = m_depth - 1;
    if (nesting == 0)
        return true;
    if (nesting > kMaxCallDepth) {
        stopEverything(reporter, "Error @ f(): stored formulas call one another more than " +
                                     std::to_string(kMaxCallDepth) +
                                     " levels deep (does a formula call itself?). The formula "
                                     "has no answer.");
        return false;
    }
    if (++m_nestedRuns > kMaxNestedRuns) {
        stopEverything(reporter, "Error @ f(): working out this formula takes more than " +
                                     std::to_string(kMaxNestedRuns) +
                                     " stored-formula calls. The formula has no answer.");
        return false;
    }
    return true;
}

void FormulaCalls::stopEverything(engine::Reporter &reporter, const std::string &message)
{
    m_stopped = true;
    reporter.show(message, false);
}

bool FormulaCalls::replaceCalls(std::vector<std::string> &tokens, engine::Engine &engine)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "F(")
            continue;
        tokens[i].clear();
        const std::size_t close = findClosingBracket(tokens, i + 2);
        const std::size_t count = close == std::string::npos ? 0 : close - i - 1;
        if (count < 2 || count > 4) {
            engine.reporter.show(kMalformedCall, false);
            return false;
        }
        tokens[close].clear();
        CallValues values;
        if (!readCallValues(tokens, i, count, values, engine.reporter))
            return false;
        const auto &[forno, X, Y, Z] = values.numbers;
        const std::string answer = m_store.GetFormula(forno, X, Y, Z, engine);
        if (m_stopped)
            return false;
        // Written out so that no minus follows the exponent letter: '1E-07' would be split
        // into '1E- 07' below and refused by the format check.
        tokens[i] = engine::negativeExponentAsDecimal(answer);
        for (std::size_t k = i + 1; k <= i + count; ++k)
            tokens[k].clear();
        i = close;
    }
    return true;
}

// A slot number outside 0 to 100 and a value outside 16 bits end the formula like a
// malformed call: a message and no answer.
bool FormulaCalls::readCallValues(const std::vector<std::string> &tokens, std::size_t call,
                                  std::size_t count, CallValues &values,
                                  engine::Reporter &reporter) const
{
    for (std::size_t k = 0; k < count; ++k) {
        const std::string &written = tokens[call + 1 + k];
        const std::optional<int16_t> number = engine::roundToInt16(engine::lenientRead(written));
        if (k == 0 && (!number || !isSlotNumber(*number))) {
            reporter.show(noSuchFormulaMessage(written), false);
            return false;
        }
        if (!number) {
            reporter.show(valueOutOfRangeMessage(written), false);
            return false;
        }
        values.numbers[k] = *number;
    }
    return true;
}

} // namespace formulas

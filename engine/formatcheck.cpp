#include "engine/formatcheck.h"

#include "engine/language.h"
#include "engine/numbertext.h"
#include "engine/tokens.h"

#include <optional>
#include <string_view>

namespace engine {

namespace {

// What a symbol needs before it, and what it leaves: the operators of the language by their
// place (a prefix after a symbol or nothing, the others after a number; only "!" leaves a
// number behind it), and the brackets.
struct Row
{
    bool needsOperandSeen;
    bool operandSeenAfter;
    FailureKind refusal;
    std::string_view written; // the token as its refusal names it
    int bracket;              // 1 for "(", -1 for ")"
};

using K = FailureKind;

// The row of a symbol other than the signs, op being the operator the token stands for;
// nothing for a number or a word outside the language.
std::optional<Row> findRow(std::string_view token, const Operator *op)
{
    if (op)
        return Row{!op->prefix(), op->postfix(), *op->misplaced, op->named, 0};
    if (token == "(")
        return Row{false, false, K::MisplacedOpenBracket, "(", 1};
    if (token == ")")
        return Row{true, true, K::MisplacedCloseBracket, ")", -1};
    return std::nullopt;
}

// A sign may have been joined to a token, which then reads "-" followed by its text.
struct Token
{
    std::string_view text;
    bool joinedMinus = false;

    bool empty() const { return text.empty() && !joinedMinus; }
    std::string written() const
    {
        return joinedMinus ? "-" + std::string(text) : std::string(text);
    }
};

// Whether "-" followed by text is numeric text.
bool numericAfterMinus(std::string_view text)
{
    char first = text.front();
    return first != '+' && first != '-' && first != ' ' && first != '\t' && isNumericText(text);
}

// The kind of the first violation and the token it names, if any.
struct Refusal
{
    FailureKind kind;
    std::string token;
};

class Walk
{
public:
    explicit Walk(std::string_view text)
    {
        for (std::string_view token : splitViewsAtSpaces(text))
            m_tokens.push_back({token});
    }

    // The first violation, or nothing when the formula is accepted.
    std::optional<Refusal> run()
    {
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (std::optional<Refusal> refusal = step(i))
                return refusal;
        }
        if (m_opened != m_closed)
            return Refusal{FailureKind::UnbalancedBrackets, {}};
        return std::nullopt;
    }

    // True when no token was dropped or had a sign joined, and no entry was empty.
    bool unchanged() const { return !m_changed; }

    // The tokens left, joined by single spaces.
    std::string validated() const
    {
        std::string out;
        for (const Token &token : m_tokens) {
            if (token.empty())
                continue;
            if (!out.empty())
                out += ' ';
            if (token.joinedMinus)
                out += '-';
            out += token.text;
        }
        return out;
    }

private:
    std::optional<Refusal> step(size_t i)
    {
        const Token &token = m_tokens[i];
        if (token.empty()) {
            m_changed = true;
            return std::nullopt; // doubled spaces leave empty entries, which are passed over
        }
        if (token.joinedMinus && token.text.empty())
            return sign(i, true); // a sign joined to an empty entry is a sign again
        if (!token.joinedMinus) {
            const Operator *op = findOperator(token.text);
            if (op && op->sign())
                return sign(i, op->symbol == Symbol::Subtract);
            if (std::optional<Row> row = findRow(token.text, op))
                return symbol(*row);
        }
        bool number = token.joinedMinus ? numericAfterMinus(token.text) : isNumericText(token.text);
        if (m_operandSeen || !number)
            return Refusal{FailureKind::MisplacedNumber, token.written()};
        m_operandSeen = true;
        return std::nullopt;
    }

    std::optional<Refusal> sign(size_t i, bool minus)
    {
        if (m_operandSeen) {
            m_operandSeen = false; // the operator between two operands
            return std::nullopt;
        }
        m_tokens[i] = {};
        m_changed = true;
        if (!minus)
            return std::nullopt;
        // A sign with nothing after it to join, as in '5 * -', cannot be worked out: it is
        // refused like any other misplaced symbol.
        if (i + 1 == m_tokens.size())
            return Refusal{FailureKind::TrailingSign, {}};
        m_tokens[i + 1].joinedMinus = true;
        return std::nullopt;
    }

    std::optional<Refusal> symbol(const Row &row)
    {
        if (row.needsOperandSeen != m_operandSeen)
            return Refusal{row.refusal, std::string(row.written)};
        if (row.bracket > 0)
            ++m_opened;
        else if (row.bracket < 0)
            ++m_closed;
        m_operandSeen = row.operandSeenAfter;
        return std::nullopt;
    }

    std::vector<Token> m_tokens;
    bool m_operandSeen = false;
    bool m_changed = false;
    size_t m_opened = 0;
    size_t m_closed = 0;
};

} // namespace

Result ThirdCheck(std::string InputStr, Run &run)
{
    Walk walk(InputStr);
    if (std::optional<Refusal> refusal = walk.run())
        return run.fail(refusal->kind, {refusal->token});
    if (walk.unchanged())
        return InputStr; // no sign joined, nothing to drop: the text is already as validated
    return walk.validated();
}

} // namespace engine

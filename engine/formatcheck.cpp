#include "engine/formatcheck.h"

#include "engine/numbertext.h"
#include "engine/textreplace.h"
#include "engine/tokens.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

enum class Needs { OperandSeen, OperandExpected };

struct Row
{
    std::string_view token; // upper case
    Needs needs;
    bool operandSeenAfter;
    FailureKind refusal;
    std::string_view written; // the token as its refusal names it
};

using K = FailureKind;

// Every symbol but the signs, in the order tokens are compared with them.
constexpr std::array<Row, 18> kRows{{
    {"C", Needs::OperandSeen, false, K::MisplacedCombinationOrFactorial, "C"},
    {"!", Needs::OperandSeen, true, K::MisplacedCombinationOrFactorial, "!"},
    {"LOG", Needs::OperandExpected, false, K::MisplacedLogOrRoot, "log"},
    {"SQRT", Needs::OperandExpected, false, K::MisplacedLogOrRoot, "sqrt"},
    {"/", Needs::OperandSeen, false, K::MisplacedArithmetic, "/"},
    {"*", Needs::OperandSeen, false, K::MisplacedArithmetic, "*"},
    {"SEC", Needs::OperandExpected, false, K::MisplacedReciprocal, "SEC"},
    {"CSC", Needs::OperandExpected, false, K::MisplacedReciprocal, "CSC"},
    {"COT", Needs::OperandExpected, false, K::MisplacedReciprocal, "COT"},
    {"COS", Needs::OperandExpected, false, K::MisplacedTrigonometric, "COS"},
    {"SIN", Needs::OperandExpected, false, K::MisplacedTrigonometric, "SIN"},
    {"TAN", Needs::OperandExpected, false, K::MisplacedTrigonometric, "TAN"},
    {"TAN-1", Needs::OperandExpected, false, K::MisplacedTrigonometric, "TAN-1"},
    {"COS-1", Needs::OperandExpected, false, K::MisplacedTrigonometric, "COS-1"},
    {"SIN-1", Needs::OperandExpected, false, K::MisplacedTrigonometric, "SIN-1"},
    {"(", Needs::OperandExpected, false, K::MisplacedOpenBracket, "("},
    {")", Needs::OperandSeen, true, K::MisplacedCloseBracket, ")"},
    {"^", Needs::OperandSeen, false, K::MisplacedArithmetic, "^"},
}};

const Row *findRow(std::string_view token)
{
    char first = token.front();
    if ((first >= '0' && first <= '9') || first == '.' || first == '-')
        return nullptr; // no symbol begins so: a number, or a token refused as one
    for (const Row &row : kRows)
        if (equalsUpperCase(token, row.token))
            return &row;
    return nullptr;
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
            if (token.text == "-" || token.text == "+")
                return sign(i, token.text == "-");
            if (const Row *row = findRow(token.text))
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
        bool allowed = (row.needs == Needs::OperandSeen) == m_operandSeen;
        if (!allowed)
            return Refusal{row.refusal, std::string(row.written)};
        if (row.token == "(")
            ++m_opened;
        else if (row.token == ")")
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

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
    std::string_view message;
    bool informationIcon;
};

// Every symbol but the signs, in the order tokens are compared with them.
constexpr std::array<Row, 18> kRows{{
    {"C", Needs::OperandSeen, false, "Wrong Format @ \"C\", must be a number before C", false},
    {"!", Needs::OperandSeen, true, "Wrong Format @ \"!\", must be a number before !", false},
    {"LOG", Needs::OperandExpected, false, "Wrong Format @ \"log\", must be a symbol before log",
     false},
    {"SQRT", Needs::OperandExpected, false, "Wrong Format @ \"sqrt\", must be a symbol before sqrt",
     false},
    {"/", Needs::OperandSeen, false, "Wrong Format @ \"/\", must be a number before /", true},
    {"*", Needs::OperandSeen, false, "Wrong Format @ \"*\", must be a number before *", true},
    {"SEC", Needs::OperandExpected, false, "Wrong Format & \"SEC\", must be a symbol before SEC",
     true},
    {"CSC", Needs::OperandExpected, false, "Wrong Format & \"CSC\", must be a symbol before SEC",
     true},
    {"COT", Needs::OperandExpected, false, "Wrong Format & \"COT\", must be a symbol before SEC",
     true},
    {"COS", Needs::OperandExpected, false, "Wrong Format @ \"COS\", must be a symbol before COS",
     true},
    {"SIN", Needs::OperandExpected, false, "Wrong Format @ \"SIN\", must be a symbol before SIN",
     true},
    {"TAN", Needs::OperandExpected, false, "Wrong Format @ \"TAN\", must be a symbol before TAN",
     true},
    {"TAN-1", Needs::OperandExpected, false,
     "Wrong Format @ \"TAN-1\", must be a symbol before TAN-1", true},
    {"COS-1", Needs::OperandExpected, false,
     "Wrong Format @ \"COS-1\", must be a symbol before COS-1", true},
    {"SIN-1", Needs::OperandExpected, false,
     "Wrong Format @ \"SIN-1\", must be a symbol before SIN-1", true},
    {"(", Needs::OperandExpected, false,
     "Wrong Format @ \"(\", must be a symbol before open bracket", true},
    {")", Needs::OperandSeen, true, "Wrong Format @ \")\", must be a number before close bracket",
     true},
    {"^", Needs::OperandSeen, false, "Wrong Format @ \"^\", must be a number before ^", true},
}};

// A sign with nothing after it to join, as in '5 * -', cannot be worked out: it is refused
// like any other misplaced symbol.
constexpr std::string_view kTrailingSign = "Wrong Format @ \"-\", must be a number after -";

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

using Refusal = std::optional<std::pair<std::string, bool>>;

class Walk
{
public:
    explicit Walk(std::string_view text)
    {
        for (std::string_view token : splitViewsAtSpaces(text))
            m_tokens.push_back({token});
    }

    // The message of the first violation, or nothing when the formula is accepted.
    Refusal run()
    {
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            if (Refusal refusal = step(i))
                return refusal;
        }
        if (m_opened != m_closed)
            return std::pair{
                std::string("Wrong Format @ Not the same amount of open / close Brackets"), true};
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
    Refusal step(size_t i)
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
            return std::pair{
                "Wrong Format @ " + token.written() + ", must be a symbol before numbers", true};
        m_operandSeen = true;
        return std::nullopt;
    }

    Refusal sign(size_t i, bool minus)
    {
        if (m_operandSeen) {
            m_operandSeen = false; // the operator between two operands
            return std::nullopt;
        }
        m_tokens[i] = {};
        m_changed = true;
        if (!minus)
            return std::nullopt;
        if (i + 1 == m_tokens.size())
            return std::pair{std::string(kTrailingSign), true};
        m_tokens[i + 1].joinedMinus = true;
        return std::nullopt;
    }

    Refusal symbol(const Row &row)
    {
        bool allowed = (row.needs == Needs::OperandSeen) == m_operandSeen;
        if (!allowed)
            return std::pair{std::string(row.message), row.informationIcon};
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

Result ThirdCheck(std::string InputStr, Reporter &reporter)
{
    Walk walk(InputStr);
    if (Refusal refusal = walk.run()) {
        reporter.show(refusal->first, refusal->second);
        return Stop::FormatRefused;
    }
    if (walk.unchanged())
        return InputStr; // no sign joined, nothing to drop: the text is already as validated
    return walk.validated();
}

} // namespace engine

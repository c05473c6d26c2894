#include "engine/fastpath.h"

#include "engine/normaliser.h"
#include "engine/numbertext.h"
#include "engine/operatormath.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// The double nearest pi, which is what the 200 digits "pi" is written out as read.
constexpr double kPi = 3.14159265358979323846264338327950288419716939937510;

// Long formulas are left to the stages: the scan is for the formulas people type, and when it
// gives up at the end of a formula, the stages do its work again.
constexpr std::size_t kLongestScanned = 10'000;

// Brackets and operators waiting for their right operand; a formula that needs more leaves
// the scan to the stages.
constexpr std::size_t kDeepestBrackets = 32;
constexpr std::size_t kMostWaiting = 64;

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr double kPowersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Reads the number that starts at `at`: digits with at most one point, at least one digit,
// then an exponent letter e and digits. Gives where it ends, or 0 when no such number starts
// there, when an e follows without digits (the stages refuse that token), or when its value
// lies beyond the double range. Up to 15 digits without an exponent are a whole number
// divided by a power of ten, both exact, so the one division is the correctly rounded
// reading; anything longer is read by the library.
std::size_t readNumber(std::string_view text, std::size_t at, double &value)
{
    const std::size_t from = at;
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = 0;
    while (at < text.size() && isDigit(text[at])) {
        whole = whole * 10 + static_cast<std::uint64_t>(text[at++] - '0');
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            whole = whole * 10 + static_cast<std::uint64_t>(text[at++] - '0');
            ++digits;
            ++decimals;
        }
    }
    if (digits == 0)
        return 0;
    bool plain = digits <= 15;
    if (at < text.size() && lowered(text[at]) == 'e') {
        std::size_t exponentFrom = ++at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        if (at == exponentFrom)
            return 0;
        plain = false;
    }
    if (plain) {
        value = static_cast<double>(whole) / kPowersOfTen[decimals];
        return at;
    }
    auto [ptr, ec] = std::from_chars(text.data() + from, text.data() + at, value);
    if (ec != std::errc() || ptr != text.data() + at || !std::isfinite(value))
        return 0;
    return at;
}

// Whether a number, "ans" or "pi" may be followed by c directly: only letters that begin an
// operator do not glue to it ("2x", "2pi", "2e" are one token to the stages).
bool mayFollowOperand(char c)
{
    c = lowered(c);
    if (isDigit(c) || c == '.')
        return false;
    if (c >= 'a' && c <= 'z')
        return c == 'c' || c == 's' || c == 't' || c == 'l';
    return true;
}

enum class Function : unsigned char {
    Sec,
    Csc,
    Cot,
    Log,
    Sqrt,
    Cos,
    Sin,
    Tan,
    TanInverse,
    CosInverse,
    SinInverse,
};

// An operand: a token as read, or a value an operator has stored and that is still a number
// (not yet written out as text, so a lenient reading sees it rounded to 15 digits).
struct Operand
{
    double value;
    bool stored;
    // The token's own text (kept as a plain pointer and size, so that the stacks holding
    // operands need no setting up); none: the text form of value.
    const char *text;
    std::size_t size;
    bool minus; // a sign joined in front of the text

    std::string_view written() const { return {text, size}; }
};

double lenient(const Operand &operand)
{
    return operand.stored ? roundedAsWritten(operand.value) : operand.value;
}

struct Waiting
{
    enum Kind : unsigned char { Apply, Power, Choose } kind;
    Function function;
    double left; // the number left of "^" or "C", as read
};

// One stretch between brackets, worked out as its tokens arrive: the product being built (the
// second pass), and the sum of the products written out (the third pass). Set in full when
// the stretch opens; the stack of them is left unset until then.
struct Stretch
{
    std::size_t waitingFrom;
    Operand term;
    bool haveTerm;
    char termOperator;
    Operand first; // the first product, which is the answer when nothing is added to it
    bool haveFirst;
    bool summed;
    double sum;
    char sumOperator;
};

class Scan
{
public:
    Scan(std::string_view typed, const std::string &ansText) : m_text(typed), m_ansText(ansText) {}

    std::optional<std::string> run();

private:
    bool step(char c);
    bool sign(bool minus);
    bool settleSigns();
    bool operand(double value, std::string_view written, bool startsWithOne);
    bool word();
    bool ans();
    bool readAns();
    bool takeNumberName(std::size_t length);
    bool function(Function function);
    bool open();
    bool close();
    bool factorial();
    bool waitFor(Waiting::Kind kind);
    bool product(char op);

    bool endGroup(Operand &value);
    bool endTerm(Stretch &stretch);
    bool endStretch(Operand &result);
    static bool apply(const Waiting &waiting, Operand &value);
    static bool store(double value, Operand &into);

    std::string_view m_text;
    std::size_t m_at = 0;
    const std::string &m_ansText;

    // The format check's position state, and the signs met where it was expected.
    bool m_expectOperand = true;
    int m_signRun = -1; // -1: none open; else 1 when its minus signs are odd in number
    bool m_minus = false;
    bool m_afterTrigonometric = false; // SIN, COS or TAN, which may join a "- 1" after them
    bool m_factorialDone = false;
    Operand m_operand;

    Stretch m_stretches[kDeepestBrackets];
    std::size_t m_depth = 0;
    Waiting m_waiting[kMostWaiting];
    std::size_t m_waitingCount = 0;

    // "ans" as the stages write it out: its sign, and the number after it.
    enum class AnsState { Unread, Usable, Unusable } m_ansState = AnsState::Unread;
    std::string m_ansRewritten;
    std::string_view m_ansDigits;
    bool m_ansMinus = false;
    double m_ansValue = 0;
};

std::optional<std::string> Scan::run()
{
    m_stretches[0] = Stretch{};
    m_operand = Operand{};
    while (m_at < m_text.size()) {
        const char c = lowered(m_text[m_at]);
        if (c == ' ') {
            ++m_at;
            continue;
        }
        if (!step(c))
            return std::nullopt;
    }
    // A formula ending in a sign, an operator or a function, or with a bracket left open,
    // leaves text in its answer or a message: the stages' business.
    if (m_expectOperand || m_signRun >= 0 || m_depth != 0)
        return std::nullopt;
    Operand answer{};
    if (!endStretch(answer))
        return std::nullopt;
    if (answer.size == 0)
        return numberText(answer.value);
    std::string text;
    text.reserve(answer.size + 1);
    if (answer.minus)
        text += '-';
    for (char c : answer.written())
        text += c == 'e' ? 'E' : c; // the stages upper-case the whole formula
    return text;
}

bool Scan::step(char c)
{
    switch (c) {
    case '+':
    case '-':
        ++m_at;
        return sign(c == '-');
    case '(':
        ++m_at;
        return settleSigns() && open();
    case ')':
        ++m_at;
        return settleSigns() && close();
    case '!':
        ++m_at;
        return settleSigns() && factorial();
    case '^':
        ++m_at;
        return settleSigns() && waitFor(Waiting::Power);
    case '*':
    case '/':
        ++m_at;
        return settleSigns() && product(c);
    default:
        break;
    }
    if (isDigit(c) || c == '.') {
        double value = 0;
        const std::size_t end = readNumber(m_text, m_at, value);
        if (end == 0 || (end < m_text.size() && !mayFollowOperand(m_text[end])))
            return false;
        const std::string_view written = m_text.substr(m_at, end - m_at);
        m_at = end;
        return operand(value, written, written.front() == '1');
    }
    if (c >= 'a' && c <= 'z')
        return word();
    return false; // commas, tabs and anything else the scan does not cover
}

// A run of signs folds into one: minus when it holds an odd number of minus signs.
bool Scan::sign(bool minus)
{
    m_signRun = (m_signRun < 0 ? 0 : m_signRun) ^ (minus ? 1 : 0);
    return true;
}

// The token after a run of signs has come: the run is the operator between two operands, or
// a sign in front of an operand.
bool Scan::settleSigns()
{
    if (m_signRun < 0)
        return true;
    const bool minus = m_signRun == 1;
    m_signRun = -1;
    if (m_expectOperand) {
        m_minus = minus;
        return true;
    }
    Stretch &stretch = m_stretches[m_depth];
    if (!endGroup(m_operand))
        return false;
    if (!product(0))
        return false;
    if (!endTerm(stretch))
        return false;
    stretch.sumOperator = minus ? '-' : '+';
    m_expectOperand = true;
    m_minus = false;
    return true;
}

bool Scan::operand(double value, std::string_view written, bool startsWithOne)
{
    // After SIN, COS or TAN, "- 1" becomes the inverse function's name with the rest of the
    // number joined to it: the stages' forms, not the scan's.
    if (m_afterTrigonometric && m_signRun == 1 && startsWithOne)
        return false;
    if (!settleSigns() || !m_expectOperand)
        return false;
    m_operand = Operand{m_minus ? -value : value, false, written.data(), written.size(), m_minus};
    m_minus = false;
    m_expectOperand = false;
    m_afterTrigonometric = false;
    m_factorialDone = false;
    return true;
}

bool Scan::word()
{
    const std::string_view rest = m_text.substr(m_at);
    auto is = [&rest](std::string_view name) {
        if (rest.size() < name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (lowered(rest[i]) != name[i])
                return false;
        return true;
    };
    // "sin-1" written without spaces is one name to the stages; so are "cos-1" and "tan-1".
    auto trigonometric = [&](Function plain, Function inverse) {
        if (rest.size() >= 5 && rest[3] == '-' && rest[4] == '1') {
            m_at += 5;
            return function(inverse);
        }
        m_at += 3;
        return function(plain);
    };
    if (is("ans"))
        return ans();
    if (is("pi")) {
        if (!takeNumberName(2))
            return false;
        return operand(kPi, kPiDigits, false);
    }
    if (is("sin"))
        return trigonometric(Function::Sin, Function::SinInverse);
    if (is("cos"))
        return trigonometric(Function::Cos, Function::CosInverse);
    if (is("tan")) {
        // The stages write out "ans" first, and "tans" holds one.
        if (rest.size() > 3 && lowered(rest[3]) == 's')
            return false;
        return trigonometric(Function::Tan, Function::TanInverse);
    }
    struct Name
    {
        std::string_view name;
        Function function;
    };
    for (const Name &name :
         {Name{"sqrt", Function::Sqrt}, Name{"sec", Function::Sec}, Name{"csc", Function::Csc},
          Name{"cot", Function::Cot}, Name{"log", Function::Log}}) {
        if (is(name.name)) {
            m_at += name.name.size();
            return function(name.function);
        }
    }
    if (lowered(rest.front()) == 'c') {
        ++m_at;
        return settleSigns() && waitFor(Waiting::Choose);
    }
    return false;
}

// "ans" stands for the previous answer as text: its minus sign joins the signs before it.
bool Scan::ans()
{
    if (m_afterTrigonometric || !readAns())
        return false;
    if (!takeNumberName(3))
        return false;
    if (m_ansMinus)
        sign(true);
    return operand(m_ansValue, m_ansDigits, false);
}

// "pi" and "ans", length letters at m_at, stand for a number only where no digit or point
// before them and nothing after them glues to them. Steps over the name.
bool Scan::takeNumberName(std::size_t length)
{
    if (m_at > 0 && (isDigit(m_text[m_at - 1]) || m_text[m_at - 1] == '.'))
        return false;
    m_at += length;
    return m_at == m_text.size() || mayFollowOperand(m_text[m_at]);
}

bool Scan::readAns()
{
    if (m_ansState != AnsState::Unread)
        return m_ansState == AnsState::Usable;
    m_ansState = AnsState::Unusable;
    std::string_view text = m_ansText;
    if (text.find_first_of("eE") != std::string_view::npos) {
        m_ansRewritten = withoutExponentSign(m_ansText);
        text = m_ansRewritten;
    }
    if (!text.empty() && text.front() == '-') {
        m_ansMinus = true;
        text.remove_prefix(1);
    }
    if (text.empty() || readNumber(text, 0, m_ansValue) != text.size())
        return false;
    m_ansDigits = text;
    m_ansState = AnsState::Usable;
    return true;
}

bool Scan::function(Function function)
{
    if (!settleSigns() || !m_expectOperand || m_minus || m_waitingCount == kMostWaiting)
        return false;
    m_waiting[m_waitingCount++] = Waiting{Waiting::Apply, function, 0};
    m_afterTrigonometric =
        function == Function::Sin || function == Function::Cos || function == Function::Tan;
    return true;
}

bool Scan::open()
{
    if (!m_expectOperand || m_minus || m_depth + 1 == kDeepestBrackets)
        return false;
    m_stretches[++m_depth] = Stretch{};
    m_stretches[m_depth].waitingFrom = m_waitingCount;
    m_afterTrigonometric = false;
    return true;
}

bool Scan::close()
{
    if (m_expectOperand || m_depth == 0)
        return false;
    Operand answer{};
    if (!endStretch(answer))
        return false;
    --m_depth;
    // The bracket's answer goes back into the text, and is read from there.
    if (answer.stored || answer.size == 0) {
        const double value = lenient(answer);
        if (!std::isfinite(value))
            return false;
        answer = Operand{value, false, nullptr, 0, false};
    }
    m_operand = answer;
    m_factorialDone = false;
    return true;
}

bool Scan::factorial()
{
    // A second "!", or a "^" or "C" after one, reads the unworked "!" as its operand.
    if (m_expectOperand || m_factorialDone)
        return false;
    const double n = m_operand.value;
    if (n < 0 || !isWhole(n))
        return false;
    m_factorialDone = true;
    return store(engine::factorial(n), m_operand);
}

bool Scan::waitFor(Waiting::Kind kind)
{
    if (m_expectOperand || m_factorialDone || m_waitingCount == kMostWaiting)
        return false;
    m_waiting[m_waitingCount++] = Waiting{kind, Function::Sin, m_operand.value};
    m_expectOperand = true;
    m_afterTrigonometric = false;
    return true;
}

// A "*" or "/" (op), or the end of a product (op 0): the group before it is worked out and
// taken into the product.
bool Scan::product(char op)
{
    if (op != 0) {
        if (m_expectOperand || !endGroup(m_operand))
            return false;
    }
    Stretch &stretch = m_stretches[m_depth];
    if (!stretch.haveTerm) {
        stretch.term = m_operand;
        stretch.haveTerm = true;
    } else {
        const double a = stretch.term.value;
        const double b = m_operand.value;
        if (stretch.termOperator == '/' && b == 0)
            return false; // "/ 0 Error"
        if (!store(stretch.termOperator == '*' ? a * b : a / b, stretch.term))
            return false;
    }
    if (op != 0) {
        stretch.termOperator = op;
        m_expectOperand = true;
        m_afterTrigonometric = false;
    }
    return true;
}

// The operators of the first pass, right to left: the last one waiting takes the value
// right of it first.
bool Scan::endGroup(Operand &value)
{
    const std::size_t from = m_stretches[m_depth].waitingFrom;
    while (m_waitingCount > from) {
        if (!apply(m_waiting[--m_waitingCount], value))
            return false;
    }
    return true;
}

bool Scan::apply(const Waiting &waiting, Operand &value)
{
    const double x = value.value;
    double result = 0;
    switch (waiting.kind) {
    case Waiting::Power:
        if (x < 1 && waiting.left < 0)
            return false;
        return store(std::pow(waiting.left, x), value);
    case Waiting::Choose: {
        const double n = waiting.left;
        if (!isWhole(n) || !isWhole(x) || lenient(value) > n)
            return false;
        const double nFactorial = engine::factorial(n);
        if (std::isinf(nFactorial))
            return false;
        return store(choose(nFactorial, n, x), value);
    }
    case Waiting::Apply:
        break;
    }
    switch (waiting.function) {
    case Function::Sec:
        if (x == 90)
            return false;
        result = secant(lenient(value));
        break;
    case Function::Csc:
        if (x == 0)
            return false;
        result = cosecant(lenient(value));
        break;
    case Function::Cot:
        if (x == 0)
            return false;
        result = cotangent(lenient(value));
        break;
    case Function::Log:
        if (x <= 0)
            return false;
        result = commonLogarithm(x);
        break;
    case Function::Sqrt:
        if (x < 0)
            return false;
        result = squareRoot(x);
        break;
    case Function::Cos:
        result = cosine(lenient(value));
        break;
    case Function::Sin:
        result = sine(x);
        break;
    case Function::Tan:
        result = tangent(x);
        break;
    case Function::TanInverse:
        result = inverseTangent(lenient(value));
        break;
    case Function::CosInverse:
        if (x > 1)
            return false;
        result = inverseCosine(x);
        break;
    case Function::SinInverse:
        if (x > 1)
            return false;
        result = inverseSine(x, lenient(value));
        break;
    }
    return store(result, value);
}

// Infinite and undefined results are errors with a message.
bool Scan::store(double value, Operand &into)
{
    if (!std::isfinite(value))
        return false;
    into = Operand{value, true, nullptr, 0, false};
    return true;
}

// A product is complete: it is written out (rounded to 15 digits when it is a number) and
// taken into the sum, left to right. "+" reads a sum worked out so far through its text, "-"
// reads it as it is.
bool Scan::endTerm(Stretch &stretch)
{
    const double term = lenient(stretch.term);
    if (!std::isfinite(term))
        return false;
    stretch.haveTerm = false;
    if (!stretch.haveFirst) {
        stretch.first = stretch.term;
        stretch.haveFirst = true;
        stretch.sum = term;
        return true;
    }
    double value;
    if (stretch.sumOperator == '+')
        value = (stretch.summed ? roundedAsWritten(stretch.sum) : stretch.sum) + term;
    else
        value = stretch.sum - term;
    if (!std::isfinite(value))
        return false;
    stretch.sum = value;
    stretch.summed = true;
    return true;
}

// The stretch's answer: its sum when anything was added, else its one product.
bool Scan::endStretch(Operand &result)
{
    Stretch &stretch = m_stretches[m_depth];
    if (!endGroup(m_operand) || !product(0) || !endTerm(stretch))
        return false;
    result = stretch.summed ? Operand{stretch.sum, true, nullptr, 0, false} : stretch.first;
    return true;
}

} // namespace

std::optional<std::string> fastAnswer(std::string_view typed, const std::string &AnsText)
{
    if (typed.size() > kLongestScanned)
        return std::nullopt;
    return Scan(typed, AnsText).run();
}

} // namespace engine

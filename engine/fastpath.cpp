#include "engine/fastpath.h"

#include "engine/language.h"
#include "engine/normaliser.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The double nearest pi, which is what the 200 digits "pi" is written out as read.
constexpr double kPi = 3.14159265358979323846264338327950288419716939937510;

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

// Whether a number, "ans" or "pi" may be followed by c directly: only letters that begin the
// name of an operator do not glue to it ("2x", "2pi", "2e" are one token to the stages).
bool mayFollowOperand(char c)
{
    c = lowered(c);
    if (isDigit(c) || c == '.')
        return false;
    if (c >= 'a' && c <= 'z')
        return beginsSpelling(c);
    return true;
}

// A stack that keeps its first entries in place, and takes memory only for deeper ones.
template <class T, std::size_t InPlace> class Stack
{
public:
    Stack() = default;
    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;

    std::size_t size() const { return m_size; }
    T &top() { return m_entries[m_size - 1]; }
    void push(const T &value)
    {
        if (m_size == m_capacity)
            grow();
        m_entries[m_size++] = value;
    }
    void pop() { --m_size; }

private:
    void grow()
    {
        std::vector<T> larger(m_capacity * 2);
        std::copy(m_entries, m_entries + m_size, larger.begin());
        m_beyond = std::move(larger);
        m_entries = m_beyond.data();
        m_capacity = m_beyond.size();
    }

    T m_inPlace[InPlace]; // left unset until pushed
    std::vector<T> m_beyond;
    T *m_entries = m_inPlace;
    std::size_t m_capacity = InPlace;
    std::size_t m_size = 0;
};

// An operand: a token as read, or a value an operator has stored and that is still a number
// (not yet written out as text, so a lenient reading sees it rounded to 15 digits).
struct Operand
{
    double value;
    // The token's own text (a plain pointer and size, so that the stacks holding operands need
    // no setting up); none: the text form of value.
    const char *text;
    std::uint32_t size;
    bool stored;
    bool minus; // a sign joined in front of the text

    std::string_view written() const { return {text, size}; }
};

constexpr Operand number(double value, bool stored)
{
    return Operand{value, nullptr, 0, stored, false};
}

// The readings the table asks of an operand.
inline void read(const Operand &operand, Reading reading, double &strict, double &lenient)
{
    if (readsStrictly(reading))
        strict = operand.value;
    if (readsLeniently(reading))
        lenient = operand.stored ? roundedAsWritten(operand.value) : operand.value;
}

// An operator of the first pass waiting for the group right of it to end; left is the
// operand before "^" or "C".
struct Waiting
{
    const Operator *op;
    Operand left;
};

// One stretch between brackets, worked out as its tokens arrive: the product being built (the
// second pass), and the sum of the products written out (the third pass). Set in full when
// the stretch opens.
struct Stretch
{
    Operand term;
    Operand first; // the first product, which is the answer when nothing is added to it
    double sum;
    std::size_t waitingFrom;
    Symbol termOperator;
    bool haveTerm;
    bool haveFirst;
    bool summed;
    bool sumMinus;
};

class Scan
{
public:
    Scan(std::string_view typed, const std::string &ansText) : m_text(typed), m_ansText(ansText) {}

    std::optional<std::string> run();

private:
    bool step(char c);
    bool spelled();
    bool symbol(const Operator &op);
    bool sign(bool minus);
    bool settleSigns() { return m_signRun < 0 || settleRun(); }
    bool settleRun();
    bool operand(double value, std::string_view written, bool startsWithOne);
    bool ans();
    bool readAns();
    bool takeNumberName(std::size_t length);
    bool prefix(const Operator &op);
    bool postfix(const Operator &op);
    bool waitFor(const Operator &op);
    bool open();
    bool close();
    bool product(const Operator *op);

    bool endGroup(Operand &value);
    bool endTerm(Stretch &stretch);
    bool endStretch(Operand &result);

    std::string_view m_text;
    std::size_t m_at = 0;
    const std::string &m_ansText;

    // The format check's position state, and the signs met where it was expected.
    bool m_expectOperand = true;
    int m_signRun = -1; // -1: none open; else 1 when its minus signs are odd in number
    bool m_minus = false;
    bool m_afterInvertible = false; // SIN, COS or TAN, which a "- 1" after them would invert
    bool m_factorialDone = false;
    Operand m_operand{};

    Stack<Stretch, 32> m_stretches;
    Stack<Waiting, 64> m_waiting;

    // "ans" as the stages write it out: its sign, and the number after it.
    enum class AnsState { Unread, Usable, Unusable } m_ansState = AnsState::Unread;
    std::string m_ansRewritten;
    std::string_view m_ansDigits;
    bool m_ansMinus = false;
    double m_ansValue = 0;
};

// Works out op as the table says, on the operand left of it (for a prefix, none) and the one
// right of it (for a postfix, none). False when a guard refuses or the value is not finite: the
// stages then show their message.
inline bool worksOut(const Operator &op, const Operand &left, const Operand &right, Operand &result)
{
    Operands operands;
    read(left, op.left, operands.left, operands.leftLenient);
    read(right, op.right, operands.right, operands.rightLenient);
    if (refusal(op, operands))
        return false;
    const double value = op.value(operands);
    if (!std::isfinite(value))
        return false;
    result = number(value, true);
    return true;
}

// The same for each row of the table made once, so that its readings, guards and value are
// worked in place: the scan calls the one of its operator.
using Worker = bool (*)(const Operand &, const Operand &, Operand &);

template <std::size_t Row>
bool worksOutRow(const Operand &left, const Operand &right, Operand &result)
{
    return worksOut(kLanguage[Row], left, right, result);
}

template <std::size_t... Rows>
constexpr std::array<Worker, sizeof...(Rows)> workers(std::index_sequence<Rows...>)
{
    return {&worksOutRow<Rows>...};
}

constexpr std::array<Worker, kSymbolCount> kWorkers =
    workers(std::make_index_sequence<kSymbolCount>());

bool worksOut(Symbol symbol, const Operand &left, const Operand &right, Operand &result)
{
    return kWorkers[static_cast<std::size_t>(symbol)](left, right, result);
}

std::optional<std::string> Scan::run()
{
    m_stretches.push(Stretch{});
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
    if (m_expectOperand || m_signRun >= 0 || m_stretches.size() != 1)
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
    if (c == '(') {
        ++m_at;
        return settleSigns() && open();
    }
    if (c == ')') {
        ++m_at;
        return settleSigns() && close();
    }
    if (isDigit(c) || c == '.') {
        double value = 0;
        const std::size_t end = readNumber(m_text, m_at, value);
        if (end == 0 || (end < m_text.size() && !mayFollowOperand(m_text[end])) ||
            end - m_at > std::numeric_limits<std::uint32_t>::max())
            return false;
        const std::string_view written = m_text.substr(m_at, end - m_at);
        m_at = end;
        return operand(value, written, written.front() == '1');
    }
    if (c >= 'a' && c <= 'z')
        return spelled();
    if (const Operator *op = findOperator(std::string_view(&c, 1))) {
        ++m_at;
        return symbol(*op);
    }
    return false; // commas, tabs and anything else the scan does not cover
}

// A word: "ans", "pi" or the name of an operator.
bool Scan::spelled()
{
    const std::string_view rest = m_text.substr(m_at);
    auto at = [&rest](std::size_t from, std::string_view word) {
        if (rest.size() < from + word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (lowered(rest[from + i]) != word[i])
                return false;
        return true;
    };
    if (at(0, "ans"))
        return ans();
    if (at(0, "pi")) {
        if (!takeNumberName(2))
            return false;
        return operand(kPi, kPiDigits, false);
    }
    const Operator *op = spelledAtStart(rest);
    if (!op)
        return false;
    // The stages write out "ans" and "pi" before they set names apart: a name that one of them
    // overlaps ("tans") is no name to them.
    for (std::size_t from = 1; from < op->spelling.size(); ++from) {
        const char c = lowered(rest[from]);
        if ((c == 'a' && at(from, "ans")) || (c == 'p' && at(from, "pi")))
            return false;
    }
    m_at += op->spelling.size();
    return symbol(*op);
}

// The format check's rule for each operator: a prefix stands where an operand is expected,
// every other operator after one.
bool Scan::symbol(const Operator &op)
{
    if (op.sign())
        return sign(op.symbol == Symbol::Subtract);
    if (!settleSigns() || op.prefix() != m_expectOperand)
        return false;
    if (op.prefix())
        return prefix(op);
    // The first pass runs right to left: an operator of it after a "!" reads the "!" unworked.
    if (op.pass == Pass::First && m_factorialDone)
        return false;
    if (op.pass == Pass::Second)
        return product(&op);
    if (op.postfix())
        return postfix(op);
    return waitFor(op);
}

// A run of signs folds into one: minus when it holds an odd number of minus signs.
bool Scan::sign(bool minus)
{
    m_signRun = (m_signRun < 0 ? 0 : m_signRun) ^ (minus ? 1 : 0);
    return true;
}

// The token after a run of signs has come: the run is the operator between two operands, or
// a sign in front of an operand.
bool Scan::settleRun()
{
    const bool minus = m_signRun == 1;
    m_signRun = -1;
    if (m_expectOperand) {
        m_minus = minus;
        return true;
    }
    Stretch &stretch = m_stretches.top();
    if (!endGroup(m_operand))
        return false;
    if (!product(nullptr))
        return false;
    if (!endTerm(stretch))
        return false;
    stretch.sumMinus = minus;
    m_expectOperand = true;
    m_minus = false;
    return true;
}

bool Scan::operand(double value, std::string_view written, bool startsWithOne)
{
    // After SIN, COS or TAN, "- 1" becomes the inverse function's name with the rest of the
    // number joined to it: the stages' forms, not the scan's.
    if (m_afterInvertible && m_signRun == 1 && startsWithOne)
        return false;
    if (!settleSigns() || !m_expectOperand)
        return false;
    m_operand = Operand{m_minus ? -value : value, written.data(),
                        static_cast<std::uint32_t>(written.size()), false, m_minus};
    m_minus = false;
    m_expectOperand = false;
    m_afterInvertible = false;
    m_factorialDone = false;
    return true;
}

// "ans" stands for the previous answer as text: its minus sign joins the signs before it.
bool Scan::ans()
{
    if (m_afterInvertible || !readAns())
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
    if (text.empty() || readNumber(text, 0, m_ansValue) != text.size() ||
        text.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    m_ansDigits = text;
    m_ansState = AnsState::Usable;
    return true;
}

// A function waits for the group right of it; a sign joined in front of it is refused.
bool Scan::prefix(const Operator &op)
{
    if (m_minus)
        return false;
    m_waiting.push(Waiting{&op, Operand{}});
    m_afterInvertible = inverseOf(op) != nullptr;
    return true;
}

// "!" works on the operand before it at once.
bool Scan::postfix(const Operator &op)
{
    m_factorialDone = true;
    return worksOut(op.symbol, m_operand, Operand{}, m_operand);
}

// "^" and "C" wait for the group right of them, holding the operand before them.
bool Scan::waitFor(const Operator &op)
{
    m_waiting.push(Waiting{&op, m_operand});
    m_expectOperand = true;
    m_afterInvertible = false;
    return true;
}

bool Scan::open()
{
    if (!m_expectOperand || m_minus)
        return false;
    Stretch stretch{};
    stretch.waitingFrom = m_waiting.size();
    m_stretches.push(stretch);
    m_afterInvertible = false;
    return true;
}

bool Scan::close()
{
    if (m_expectOperand || m_stretches.size() == 1)
        return false;
    Operand answer{};
    if (!endStretch(answer))
        return false;
    m_stretches.pop();
    // The bracket's answer goes back into the text, and is read from there.
    if (answer.stored || answer.size == 0) {
        const double value = answer.stored ? roundedAsWritten(answer.value) : answer.value;
        if (!std::isfinite(value))
            return false;
        answer = number(value, false);
    }
    m_operand = answer;
    m_factorialDone = false;
    return true;
}

// A "*" or "/" (op), or the end of a product (none): the group before it is worked out and
// taken into the product.
bool Scan::product(const Operator *op)
{
    if (op) {
        if (!endGroup(m_operand))
            return false;
    }
    Stretch &stretch = m_stretches.top();
    if (!stretch.haveTerm) {
        stretch.term = m_operand;
        stretch.haveTerm = true;
    } else if (!(stretch.termOperator == Symbol::Multiply
                     ? worksOut(operatorOf(Symbol::Multiply), stretch.term, m_operand, stretch.term)
                     : worksOut(operatorOf(Symbol::Divide), stretch.term, m_operand,
                                stretch.term))) {
        return false; // the two spelled out, so that each rule is worked in place
    }
    if (op) {
        stretch.termOperator = op->symbol;
        m_expectOperand = true;
        m_afterInvertible = false;
    }
    return true;
}

// The operators of the first pass, right to left: the last one waiting takes the value
// right of it first.
bool Scan::endGroup(Operand &value)
{
    const std::size_t from = m_stretches.top().waitingFrom;
    while (m_waiting.size() > from) {
        const Waiting waiting = m_waiting.top();
        m_waiting.pop();
        if (!worksOut(waiting.op->symbol, waiting.left, value, value))
            return false;
    }
    return true;
}

// A product is complete: it is written out (rounded to 15 digits when it is a number) and
// taken into the sum, left to right, as "+" and "-" read their operands.
bool Scan::endTerm(Stretch &stretch)
{
    const double term =
        stretch.term.stored ? roundedAsWritten(stretch.term.value) : stretch.term.value;
    if (!std::isfinite(term))
        return false;
    stretch.haveTerm = false;
    if (!stretch.haveFirst) {
        stretch.first = stretch.term;
        stretch.haveFirst = true;
        stretch.sum = term;
        return true;
    }
    const Operand left = number(stretch.sum, stretch.summed);
    const Operand right = number(term, false);
    Operand sum{};
    if (!(stretch.sumMinus ? worksOut(operatorOf(Symbol::Subtract), left, right, sum)
                           : worksOut(operatorOf(Symbol::Add), left, right, sum)))
        return false;
    stretch.sum = sum.value;
    stretch.summed = true;
    return true;
}

// The stretch's answer: its sum when anything was added, else its one product.
bool Scan::endStretch(Operand &result)
{
    Stretch &stretch = m_stretches.top();
    if (!endGroup(m_operand) || !product(nullptr) || !endTerm(stretch))
        return false;
    result = stretch.summed ? number(stretch.sum, true) : stretch.first;
    return true;
}

} // namespace

std::optional<std::string> fastAnswer(std::string_view typed, const std::string &AnsText)
{
    return Scan(typed, AnsText).run();
}

} // namespace engine

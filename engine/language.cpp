#include "engine/language.h"

#include "engine/operatormath.h"

#include <cmath>

namespace engine {

namespace {

using K = FailureKind;
using P = Place;
using R = Reading;

constexpr Guard kNone{};

} // namespace

// Angles are in degrees. The cosine family (COS, SEC, CSC, COT) and TAN-1 read their operand
// leniently and convert with the shorter degree factor; SIN, TAN and the inverses of SIN and
// COS read strictly (SIN-1 leniently as well, under its root). Each guard refuses exactly the
// values named: SEC 270 and CSC 180 are very large numbers, not failures.
constexpr std::array<Operator, kSymbolCount> kLanguage{{
    {Symbol::Add,
     "+",
     "+",
     std::nullopt,
     Pass::Third,
     P::NearestBoth,
     R::Lenient,
     R::Lenient,
     {kNone},
     [](const Operands &o) { return o.leftLenient + o.rightLenient; }},
    {Symbol::Subtract,
     "-",
     "-",
     std::nullopt,
     Pass::Third,
     P::NearestBoth,
     R::Strict,
     R::Strict,
     {kNone},
     [](const Operands &o) { return o.left - o.right; }},
    {Symbol::Multiply,
     "*",
     "*",
     K::MisplacedArithmetic,
     Pass::Second,
     P::NearestBoth,
     R::Strict,
     R::Strict,
     {kNone},
     [](const Operands &o) { return o.left * o.right; }},
    {Symbol::Divide,
     "/",
     "/",
     K::MisplacedArithmetic,
     Pass::Second,
     P::NearestBoth,
     R::Strict,
     R::Strict,
     {{{[](const Operands &o) { return o.right == 0; }, K::DividedByZero}}},
     [](const Operands &o) { return o.left / o.right; }},
    {Symbol::Power,
     "^",
     "^",
     K::MisplacedArithmetic,
     Pass::First,
     P::LeftAndNearestRight,
     R::Strict,
     R::Strict,
     {{{[](const Operands &o) { return o.right < 1 && o.left < 0; }, K::RootOfNegative}}},
     [](const Operands &o) { return std::pow(o.left, o.right); }},
    {Symbol::Factorial,
     "!",
     "!",
     K::MisplacedCombinationOrFactorial,
     Pass::First,
     P::LeftNeighbour,
     R::Strict,
     R::None,
     {{{[](const Operands &o) { return o.left < 0 || !isWhole(o.left); }, K::FactorialNotNatural},
       {[](const Operands &o) { return o.left > kLargestFactorialBound; }, K::FactorialTooLarge}}},
     [](const Operands &o) { return factorial(o.left); }},
    {Symbol::Choose,
     "c",
     "C",
     K::MisplacedCombinationOrFactorial,
     Pass::First,
     P::BothNeighbours,
     R::Both,
     R::Both,
     {{{[](const Operands &o) { return !isWhole(o.left) || !isWhole(o.right); }, K::ChooseNotWhole},
       {[](const Operands &o) { return o.rightLenient > o.leftLenient; }, K::ChooseMoreThanAll},
       {[](const Operands &o) { return o.left > kLargestFactorialBound; }, K::FactorialTooLarge}}},
     [](const Operands &o) { return choose(factorial(o.left), o.left, o.right); }},
    {Symbol::Log,
     "log",
     "log",
     K::MisplacedLogOrRoot,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Strict,
     {{{[](const Operands &o) { return o.right <= 0; }, K::LogOfNonPositive}}},
     [](const Operands &o) { return commonLogarithm(o.right); }},
    {Symbol::Sqrt,
     "sqrt",
     "sqrt",
     K::MisplacedLogOrRoot,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Strict,
     {{{[](const Operands &o) { return o.right < 0; }, K::RootOfNegative}}},
     [](const Operands &o) { return squareRoot(o.right); }},
    {Symbol::Sin,
     "sin",
     "SIN",
     K::MisplacedTrigonometric,
     Pass::First,
     P::NearestRight,
     R::None,
     R::Strict,
     {kNone},
     [](const Operands &o) { return sine(o.right); }},
    {Symbol::Cos,
     "cos",
     "COS",
     K::MisplacedTrigonometric,
     Pass::First,
     P::NearestRight,
     R::None,
     R::Lenient,
     {kNone},
     [](const Operands &o) { return cosine(o.rightLenient); }},
    {Symbol::Tan,
     "tan",
     "TAN",
     K::MisplacedTrigonometric,
     Pass::First,
     P::NearestRight,
     R::None,
     R::Strict,
     {kNone},
     [](const Operands &o) { return tangent(o.right); }},
    {Symbol::Cot,
     "cot",
     "COT",
     K::MisplacedReciprocal,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Both,
     {{{[](const Operands &o) { return o.right == 0; }, K::ReciprocalOfZero}}},
     [](const Operands &o) { return cotangent(o.rightLenient); }},
    {Symbol::Sec,
     "sec",
     "SEC",
     K::MisplacedReciprocal,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Both,
     {{{[](const Operands &o) { return o.right == 90; }, K::ReciprocalOfZero}}},
     [](const Operands &o) { return secant(o.rightLenient); }},
    {Symbol::Csc,
     "csc",
     "CSC",
     K::MisplacedReciprocal,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Both,
     {{{[](const Operands &o) { return o.right == 0; }, K::ReciprocalOfZero}}},
     [](const Operands &o) { return cosecant(o.rightLenient); }},
    // The guard of SIN-1 and COS-1 reads the slot right of them, and so does their value.
    {Symbol::SinInverse,
     "sin-1",
     "SIN-1",
     K::MisplacedTrigonometric,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Both,
     {{{[](const Operands &o) { return o.right > 1; }, K::InverseAboveOne}}},
     [](const Operands &o) { return inverseSine(o.right, o.rightLenient); }},
    {Symbol::CosInverse,
     "cos-1",
     "COS-1",
     K::MisplacedTrigonometric,
     Pass::First,
     P::RightNeighbour,
     R::None,
     R::Strict,
     {{{[](const Operands &o) { return o.right > 1; }, K::InverseAboveOne}}},
     [](const Operands &o) { return inverseCosine(o.right); }},
    {Symbol::TanInverse,
     "tan-1",
     "TAN-1",
     K::MisplacedTrigonometric,
     Pass::First,
     P::NearestRight,
     R::None,
     R::Lenient,
     {kNone},
     [](const Operands &o) { return inverseTangent(o.rightLenient); }},
}};

namespace {

constexpr bool rowsInOrderOfSymbols()
{
    for (std::size_t i = 0; i < kLanguage.size(); ++i)
        if (static_cast<std::size_t>(kLanguage[i].symbol) != i)
            return false;
    return true;
}
static_assert(rowsInOrderOfSymbols(), "each symbol has its row, in the order of the symbols");

constexpr char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool isLetter(char c)
{
    return lowered(c) >= 'a' && lowered(c) <= 'z';
}

// Whether text begins with spelling, its letters in either case.
constexpr bool startsWithSpelling(std::string_view text, std::string_view spelling)
{
    if (text.size() < spelling.size())
        return false;
    for (std::size_t i = 0; i < spelling.size(); ++i)
        if (lowered(text[i]) != spelling[i])
            return false;
    return true;
}

constexpr std::size_t kNoOperator = kSymbolCount;

// The row of each one-character token, so that the evaluator's passes find "*" or "!" without
// comparing names.
constexpr std::array<std::size_t, 256> kByCharacter = [] {
    std::array<std::size_t, 256> rows{};
    rows.fill(kNoOperator);
    for (std::size_t i = 0; i < kLanguage.size(); ++i) {
        const std::string_view spelling = kLanguage[i].spelling;
        if (spelling.size() == 1) {
            rows[static_cast<unsigned char>(spelling[0])] = i;
            if (isLetter(spelling[0]))
                rows[static_cast<unsigned char>(spelling[0] - 'a' + 'A')] = i;
        }
    }
    return rows;
}();

constexpr std::size_t kLongestSpelling = [] {
    std::size_t longest = 0;
    for (const Operator &op : kLanguage)
        longest = op.spelling.size() > longest ? op.spelling.size() : longest;
    return longest;
}();

// For each letter, the rows of the spellings that begin with it, the longest first.
constexpr std::size_t kMostPerLetter = 8;
constexpr auto kLongestFirst = [] {
    std::array<std::array<std::size_t, kMostPerLetter>, 26> rows{};
    for (auto &letter : rows)
        letter.fill(kNoOperator);
    for (std::size_t length = kLongestSpelling; length > 0; --length) {
        for (std::size_t i = 0; i < kLanguage.size(); ++i) {
            const std::string_view spelling = kLanguage[i].spelling;
            if (spelling.size() != length || !isLetter(spelling[0]))
                continue;
            auto &letter = rows[static_cast<std::size_t>(spelling[0] - 'a')];
            std::size_t at = 0;
            while (letter[at] != kNoOperator)
                ++at; // a ninth spelling of one letter does not compile: at runs past the end
            letter[at] = i;
        }
    }
    return rows;
}();

constexpr std::array<bool, 256> kFirstLetters = [] {
    std::array<bool, 256> first{};
    for (const Operator &op : kLanguage)
        first[static_cast<unsigned char>(op.spelling.front())] = true;
    return first;
}();

constexpr std::array<std::size_t, kSymbolCount> kInverses = [] {
    std::array<std::size_t, kSymbolCount> inverses{};
    inverses.fill(kNoOperator);
    for (std::size_t i = 0; i < kLanguage.size(); ++i) {
        const std::string_view spelling = kLanguage[i].spelling;
        for (std::size_t j = 0; j < kLanguage.size(); ++j) {
            const std::string_view other = kLanguage[j].spelling;
            if (other.size() == spelling.size() + 2 && other.starts_with(spelling) &&
                other.ends_with("-1"))
                inverses[i] = j;
        }
    }
    return inverses;
}();

} // namespace

const Operator *findOperator(std::string_view token)
{
    if (token.size() == 1) {
        const std::size_t row = kByCharacter[static_cast<unsigned char>(token[0])];
        return row == kNoOperator ? nullptr : &kLanguage[row];
    }
    // Numbers and the arithmetic signs, most tokens by far, begin with no letter.
    if (token.empty() || token.size() > kLongestSpelling || !isLetter(token[0]))
        return nullptr;
    for (const Operator &op : kLanguage)
        if (op.spelling.size() == token.size() && startsWithSpelling(token, op.spelling))
            return &op;
    return nullptr;
}

const Operator *spelledAtStart(std::string_view text)
{
    if (text.empty() || !isLetter(text[0]))
        return nullptr;
    for (std::size_t row : kLongestFirst[static_cast<std::size_t>(lowered(text[0]) - 'a')]) {
        if (row == kNoOperator)
            break;
        if (startsWithSpelling(text, kLanguage[row].spelling))
            return &kLanguage[row];
    }
    return nullptr;
}

bool beginsSpelling(char letter)
{
    return kFirstLetters[static_cast<unsigned char>(letter)];
}

const Operator *inverseOf(const Operator &op)
{
    const std::size_t row = kInverses[static_cast<std::size_t>(op.symbol)];
    return row == kNoOperator ? nullptr : &kLanguage[row];
}

} // namespace engine

#pragma once

#include "engine/errorcatalogue.h"
#include "engine/operatormath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The operators and functions of a formula, each once: how it is spelled, where it finds its
// operands and how it reads them, what it refuses with which failure, and the value it gives.
// The stages (the normaliser's spacing, the sign folding's inverse names, the format check and
// the flat evaluator) and the one scan all read this table, so that a rule lives in one place.
namespace engine {

// Every operator, in the order of the table's rows. The names that hold the letter c are put
// back together by the normaliser in this order, which matters where their pieces overlap
// ('secot' gives SEC and OT).
enum class Symbol : uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Factorial,
    Choose,
    Log,
    Sqrt,
    Sin,
    Cos,
    Tan,
    Cot,
    Sec,
    Csc,
    SinInverse,
    CosInverse,
    TanInverse,
};
inline constexpr std::size_t kSymbolCount = static_cast<std::size_t>(Symbol::TanInverse) + 1;

// The flat evaluator's pass that applies it: the first runs right to left (functions, "!",
// "C", "^"), the second left to right ("*", "/"), the third left to right over the list
// written out again ("+", "-").
enum class Pass : uint8_t { First, Second, Third };

// Where it finds its operands among the slots of a stretch, and so where it stands in the
// format check: a prefix before a symbol or nothing, the others after a number.
enum class Place : uint8_t {
    RightNeighbour,      // prefix: the slot right of it, whatever that holds
    NearestRight,        // prefix: the nearest filled slot right of it
    LeftNeighbour,       // postfix: the slot left of it
    BothNeighbours,      // the slots either side of it
    LeftAndNearestRight, // the slot left of it when filled, and the nearest filled slot right
    NearestBoth,         // the nearest filled slots either side ("+" walks left its own way)
};

// How it reads an operand: strictly (a value stored by an earlier operator as it is; an
// operand that is no number cannot be worked on), leniently (a stored value as it would read
// written out, rounded to 15 significant digits; a text by its leading number, else 0), or
// both ways.
enum class Reading : uint8_t { None, Strict, Lenient, Both };

inline constexpr bool readsStrictly(Reading reading)
{
    return reading == Reading::Strict || reading == Reading::Both;
}
inline constexpr bool readsLeniently(Reading reading)
{
    return reading == Reading::Lenient || reading == Reading::Both;
}

// The operands as the operator reads them; what it does not read is 0.
struct Operands
{
    double left = 0; // strict readings
    double right = 0;
    double leftLenient = 0; // lenient readings
    double rightLenient = 0;
};

// A domain the operator refuses, and the failure it gives there.
struct Guard
{
    bool (*refuses)(const Operands &) = nullptr;
    FailureKind failure = FailureKind::NothingToWorkOut;
};

struct Operator
{
    Symbol symbol;
    std::string_view spelling;            // as typed, in lower case; tokens match it in either case
    std::string_view named;               // as the format check's refusal names it
    std::optional<FailureKind> misplaced; // the format check's refusal; none for the signs
    Pass pass;
    Place place;
    Reading left;
    Reading right;
    std::array<Guard, 3> guards; // checked in order, after the operands are read
    double (*value)(const Operands &);

    bool prefix() const { return place == Place::RightNeighbour || place == Place::NearestRight; }
    bool postfix() const { return place == Place::LeftNeighbour; }
    // "+" and "-", which also stand as signs in front of an operand.
    bool sign() const { return pass == Pass::Third; }
};

// The whole table, in the order of the symbols. Angles are in degrees. The cosine family (COS,
// SEC, CSC, COT) and TAN-1 read their operand leniently and convert with the shorter degree
// factor; SIN, TAN and the inverses of SIN and COS read strictly (SIN-1 leniently as well, under
// its root). Each guard refuses exactly the values named: SEC 270 and CSC 180 are very large
// numbers, not failures. The guard of SIN-1 and COS-1 reads the slot right of them, as their
// value does.
namespace table {
using K = FailureKind;
using P = Place;
using R = Reading;
using O = const Operands &;
// clang-format off
inline constexpr std::array<Operator, kSymbolCount> kLanguage{{
    {Symbol::Add, "+", "+", std::nullopt, Pass::Third, P::NearestBoth, R::Lenient, R::Lenient,
     {}, [](O o) { return o.leftLenient + o.rightLenient; }},
    {Symbol::Subtract, "-", "-", std::nullopt, Pass::Third, P::NearestBoth, R::Strict, R::Strict,
     {}, [](O o) { return o.left - o.right; }},
    {Symbol::Multiply, "*", "*", K::MisplacedArithmetic, Pass::Second, P::NearestBoth, R::Strict,
     R::Strict, {}, [](O o) { return o.left * o.right; }},
    {Symbol::Divide, "/", "/", K::MisplacedArithmetic, Pass::Second, P::NearestBoth, R::Strict,
     R::Strict, {{{[](O o) { return o.right == 0; }, K::DividedByZero}}},
     [](O o) { return o.left / o.right; }},
    {Symbol::Power, "^", "^", K::MisplacedArithmetic, Pass::First, P::LeftAndNearestRight,
     R::Strict, R::Strict, {{{[](O o) { return o.right < 1 && o.left < 0; }, K::RootOfNegative}}},
     [](O o) { return std::pow(o.left, o.right); }},
    {Symbol::Factorial, "!", "!", K::MisplacedCombinationOrFactorial, Pass::First,
     P::LeftNeighbour, R::Strict, R::None,
     {{{[](O o) { return o.left < 0 || !isWhole(o.left); }, K::FactorialNotNatural},
       {[](O o) { return o.left > kLargestFactorialBound; }, K::FactorialTooLarge}}},
     [](O o) { return factorial(o.left); }},
    {Symbol::Choose, "c", "C", K::MisplacedCombinationOrFactorial, Pass::First,
     P::BothNeighbours, R::Both, R::Both,
     {{{[](O o) { return !isWhole(o.left) || !isWhole(o.right); }, K::ChooseNotWhole},
       {[](O o) { return o.rightLenient > o.leftLenient; }, K::ChooseMoreThanAll},
       {[](O o) { return o.left > kLargestFactorialBound; }, K::FactorialTooLarge}}},
     [](O o) { return choose(factorial(o.left), o.left, o.right); }},
    {Symbol::Log, "log", "log", K::MisplacedLogOrRoot, Pass::First, P::RightNeighbour, R::None,
     R::Strict, {{{[](O o) { return o.right <= 0; }, K::LogOfNonPositive}}},
     [](O o) { return commonLogarithm(o.right); }},
    {Symbol::Sqrt, "sqrt", "sqrt", K::MisplacedLogOrRoot, Pass::First, P::RightNeighbour,
     R::None, R::Strict, {{{[](O o) { return o.right < 0; }, K::RootOfNegative}}},
     [](O o) { return squareRoot(o.right); }},
    {Symbol::Sin, "sin", "SIN", K::MisplacedTrigonometric, Pass::First, P::NearestRight, R::None,
     R::Strict, {}, [](O o) { return sine(o.right); }},
    {Symbol::Cos, "cos", "COS", K::MisplacedTrigonometric, Pass::First, P::NearestRight, R::None,
     R::Lenient, {}, [](O o) { return cosine(o.rightLenient); }},
    {Symbol::Tan, "tan", "TAN", K::MisplacedTrigonometric, Pass::First, P::NearestRight, R::None,
     R::Strict, {}, [](O o) { return tangent(o.right); }},
    {Symbol::Cot, "cot", "COT", K::MisplacedReciprocal, Pass::First, P::RightNeighbour, R::None,
     R::Both, {{{[](O o) { return o.right == 0; }, K::ReciprocalOfZero}}},
     [](O o) { return cotangent(o.rightLenient); }},
    {Symbol::Sec, "sec", "SEC", K::MisplacedReciprocal, Pass::First, P::RightNeighbour, R::None,
     R::Both, {{{[](O o) { return o.right == 90; }, K::ReciprocalOfZero}}},
     [](O o) { return secant(o.rightLenient); }},
    {Symbol::Csc, "csc", "CSC", K::MisplacedReciprocal, Pass::First, P::RightNeighbour, R::None,
     R::Both, {{{[](O o) { return o.right == 0; }, K::ReciprocalOfZero}}},
     [](O o) { return cosecant(o.rightLenient); }},
    {Symbol::SinInverse, "sin-1", "SIN-1", K::MisplacedTrigonometric, Pass::First,
     P::RightNeighbour, R::None, R::Both, {{{[](O o) { return o.right > 1; }, K::InverseAboveOne}}},
     [](O o) { return inverseSine(o.right, o.rightLenient); }},
    {Symbol::CosInverse, "cos-1", "COS-1", K::MisplacedTrigonometric, Pass::First,
     P::RightNeighbour, R::None, R::Strict,
     {{{[](O o) { return o.right > 1; }, K::InverseAboveOne}}},
     [](O o) { return inverseCosine(o.right); }},
    {Symbol::TanInverse, "tan-1", "TAN-1", K::MisplacedTrigonometric, Pass::First,
     P::NearestRight, R::None, R::Lenient, {}, [](O o) { return inverseTangent(o.rightLenient); }},
}};
// clang-format on
} // namespace table
using table::kLanguage;

inline const Operator &operatorOf(Symbol symbol)
{
    return kLanguage[static_cast<std::size_t>(symbol)];
}

// The operator a whole token stands for, its letters in either case; nothing for any other
// token (numbers, brackets, words outside the language).
const Operator *findOperator(std::string_view token);

// The operator spelled by the longest of the letter spellings that text begins with, in
// either case: "sin-1" before "sin", "csc" before "c". Nothing when none does.
const Operator *spelledAtStart(std::string_view text);

// Whether a spelling begins with the letter (in lower case).
bool beginsSpelling(char letter);

// The inverse whose spelling is this one's followed by "-1" ("sin" and "sin-1"), if any.
const Operator *inverseOf(const Operator &op);

// The failure of the first guard that refuses the operands, or nothing.
inline std::optional<FailureKind> refusal(const Operator &op, const Operands &operands)
{
    for (const Guard &guard : op.guards) {
        if (!guard.refuses)
            break;
        if (guard.refuses(operands))
            return guard.failure;
    }
    return std::nullopt;
}

} // namespace engine

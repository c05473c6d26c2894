#include "engine/functionops.h"

#include "engine/operatormath.h"
#include "engine/textreplace.h"

#include <cmath>

namespace engine {

namespace {

// Operators that read the slot right of them, whatever it holds.
MaybeError fixedRight(Slots &slots, size_t i, std::string_view upper)
{
    // Nothing right of it: it stays, like a function with nothing to work on.
    if (i + 1 >= slots.size())
        return std::nullopt;
    auto x = slots.strict(i + 1);
    if (!x)
        return FailureKind::UnreadableOperand;
    double value;
    if (upper == "SEC") {
        if (*x == 90)
            return FailureKind::ReciprocalOfZero;
        value = secant(slots.lenient(i + 1));
    } else if (upper == "CSC") {
        if (*x == 0)
            return FailureKind::ReciprocalOfZero;
        value = cosecant(slots.lenient(i + 1));
    } else if (upper == "COT") {
        if (*x == 0)
            return FailureKind::ReciprocalOfZero;
        value = cotangent(slots.lenient(i + 1));
    } else if (upper == "LOG") {
        if (*x <= 0)
            return FailureKind::LogOfNonPositive;
        value = commonLogarithm(*x);
    } else {
        if (*x < 0)
            return FailureKind::RootOfNegative;
        value = squareRoot(*x);
    }
    slots.blank(i + 1);
    return slots.store(i, value);
}

MaybeError factorialOf(Slots &slots, size_t i)
{
    if (i == 0)
        return std::nullopt; // nothing left of it: it stays
    auto n = slots.strict(i - 1);
    if (!n)
        return FailureKind::UnreadableOperand;
    if (*n < 0 || !isWhole(*n))
        return FailureKind::FactorialNotNatural;
    double value = factorial(*n);
    if (std::isinf(value))
        return FailureKind::FactorialTooLarge;
    slots.blank(i);
    return slots.store(i - 1, value);
}

MaybeError combinations(Slots &slots, size_t i)
{
    if (i == 0 || i + 1 >= slots.size())
        return std::nullopt; // an operand place outside the list: it stays
    auto n = slots.strict(i - 1);
    auto r = slots.strict(i + 1);
    if (!n || !r)
        return FailureKind::UnreadableOperand;
    if (!isWhole(*n) || !isWhole(*r))
        return FailureKind::ChooseNotWhole;
    if (slots.lenient(i + 1) > slots.lenient(i - 1))
        return FailureKind::ChooseMoreThanAll;
    double nFactorial = factorial(*n);
    if (std::isinf(nFactorial))
        return FailureKind::FactorialTooLarge;
    double value = choose(nFactorial, *n, *r);
    slots.blank(i);
    slots.blank(i + 1);
    return slots.store(i - 1, value);
}

// Operators that take the nearest filled slot right of them.
MaybeError searchRight(Slots &slots, size_t i, std::string_view upper)
{
    bool inverse = upper == "COS-1" || upper == "SIN-1";
    if (inverse && i + 1 < slots.size()) {
        auto neighbour = slots.strict(i + 1);
        if (!neighbour)
            return FailureKind::UnreadableOperand;
        if (*neighbour > 1)
            return FailureKind::InverseAboveOne;
    }
    auto found = slots.filledRightOf(i);
    if (!found)
        return std::nullopt;
    size_t x = *found;
    double value;
    if (upper == "COS") {
        value = cosine(slots.lenient(x));
    } else if (upper == "TAN-1") {
        value = inverseTangent(slots.lenient(x));
    } else {
        auto strict = slots.strict(x);
        if (!strict)
            return FailureKind::UnreadableOperand;
        if (upper == "SIN")
            value = sine(*strict);
        else if (upper == "TAN")
            value = tangent(*strict);
        else if (upper == "COS-1")
            value = inverseCosine(*strict);
        else
            value = inverseSine(*strict, slots.lenient(x));
    }
    slots.blank(x);
    return slots.store(i, value);
}

// The upper-case name of the operator the token stands for, or nothing.
std::string_view operatorName(std::string_view token)
{
    static constexpr std::string_view kNames[] = {"SEC",   "CSC",   "COT",  "LOG", "SQRT",
                                                  "!",     "C",     "COS",  "SIN", "TAN",
                                                  "TAN-1", "COS-1", "SIN-1"};
    if (token.empty() || token.size() > 5)
        return {};
    char first = token.front();
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (!letter && first != '!')
        return {}; // numbers and the arithmetic signs, most tokens by far
    for (std::string_view name : kNames)
        if (equalsUpperCase(token, name))
            return name;
    return {};
}

} // namespace

MaybeError applyFunctionOperator(Slots &slots, size_t i, std::string_view token)
{
    std::string_view upper = operatorName(token);
    if (upper.empty())
        return std::nullopt;
    if (upper == "SEC" || upper == "CSC" || upper == "COT" || upper == "LOG" || upper == "SQRT")
        return fixedRight(slots, i, upper);
    if (upper == "!")
        return factorialOf(slots, i);
    if (upper == "C")
        return combinations(slots, i);
    return searchRight(slots, i, upper);
}

} // namespace engine

#include "engine/flatevaluator.h"

#include "engine/functionops.h"
#include "engine/slots.h"
#include "engine/textreplace.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

MaybeError power(Slots &slots, size_t i)
{
    if (i == 0 || slots.empty(i - 1))
        return std::nullopt;
    auto right = slots.filledRightOf(i);
    if (!right)
        return std::nullopt;
    auto base = slots.strict(i - 1);
    auto exponent = slots.strict(*right);
    if (!base || !exponent)
        return FailureKind::UnreadableOperand;
    if (*exponent < 1 && *base < 0)
        return FailureKind::RootOfNegative;
    double value = std::pow(*base, *exponent);
    slots.blank(i);
    slots.blank(*right);
    return slots.store(i - 1, value);
}

MaybeError firstPass(Slots &slots)
{
    for (size_t i = slots.size(); i-- > 0;) {
        if (slots.holdsNumber(i) || slots.empty(i))
            continue;
        MaybeError error =
            slots.text(i) == "^" ? power(slots, i) : applyFunctionOperator(slots, i, slots.text(i));
        if (error)
            return error;
    }
    return std::nullopt;
}

enum class Outcome { Done, DividedByZero };

// Multiplication and division, left to right.
MaybeError secondPass(Slots &slots, Outcome &outcome)
{
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots.holdsNumber(i))
            continue;
        std::string_view token = slots.text(i);
        if (token != "*" && token != "/")
            continue;
        auto left = slots.filledLeftOf(i);
        auto right = slots.filledRightOf(i);
        if (!left || !right)
            continue;
        auto a = slots.strict(*left);
        auto b = slots.strict(*right);
        if (!a || !b)
            return FailureKind::UnreadableOperand;
        if (token == "/" && *b == 0) {
            outcome = Outcome::DividedByZero;
            return std::nullopt;
        }
        double value = token == "*" ? *a * *b : *a / *b;
        slots.blank(*left);
        slots.blank(*right);
        if (MaybeError error = slots.store(i, value))
            return error;
    }
    return std::nullopt;
}

MaybeError addition(Slots &slots, size_t i, std::vector<size_t> &numbersSoFar)
{
    if (!slots.filledLeftOf(i))
        return std::nullopt; // first in the written-out list, nothing to walk over: it stays
    if (numbersSoFar.empty()) {
        slots.blank(i); // no number before it: the sign is dropped, its operand stays
        return std::nullopt;
    }
    auto right = slots.filledRightOf(i);
    if (!right)
        return std::nullopt;
    size_t left = numbersSoFar.back();
    double value = slots.lenient(left) + slots.lenient(*right);
    numbersSoFar.pop_back();
    slots.blank(left);
    slots.blank(*right);
    return slots.store(i, value);
}

MaybeError subtraction(Slots &slots, size_t i, std::vector<size_t> &numbersSoFar)
{
    auto left = slots.filledLeftOf(i);
    auto right = slots.filledRightOf(i);
    if (!left || !right)
        return std::nullopt;
    auto a = slots.strict(*left);
    auto b = slots.strict(*right);
    if (!a || !b)
        return FailureKind::UnreadableOperand;
    if (!numbersSoFar.empty() && numbersSoFar.back() == *left)
        numbersSoFar.pop_back();
    slots.blank(*left);
    slots.blank(*right);
    return slots.store(i, *a - *b);
}

// Addition and subtraction, left to right. The slots left of the current one that read as
// numbers are kept on a stack, so that "+" finds its left operand without walking back.
MaybeError thirdPass(Slots &slots)
{
    std::vector<size_t> numbersSoFar;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots.empty(i))
            continue;
        std::string_view token = slots.text(i);
        MaybeError error;
        if (token == "+")
            error = addition(slots, i, numbersSoFar);
        else if (token == "-")
            error = subtraction(slots, i, numbersSoFar);
        if (error)
            return error;
        if (!slots.empty(i) && slots.readsAsNumber(i))
            numbersSoFar.push_back(i);
    }
    return std::nullopt;
}

} // namespace

Result Cacu(const std::string &Sor, Run &run)
{
    Slots slots(Sor);
    if (MaybeError error = firstPass(slots))
        return *error;
    Outcome outcome = Outcome::Done;
    if (MaybeError error = secondPass(slots, outcome))
        return *error;
    if (outcome == Outcome::DividedByZero) {
        run.fail(FailureKind::DividedByZero);
        run.CalcAborted = true;
        return FailureKind::DividedByZero;
    }
    // Written out and split again, the list keeps its filled slots in order with 15
    // significant digits; the empty ones are passed over by every search of the last pass.
    slots.writeNumbersAsText();
    if (MaybeError error = thirdPass(slots))
        return *error;
    return slots.joined();
}

} // namespace engine

#include "engine/flatevaluator.h"

#include "engine/functionops.h"
#include "engine/slots.h"
#include "engine/textreplace.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

int16_t power(Slots &slots, size_t i)
{
    if (i == 0 || slots.empty(i - 1))
        return 0;
    auto right = slots.filledRightOf(i);
    if (!right)
        return 0;
    auto base = slots.strict(i - 1);
    auto exponent = slots.strict(*right);
    if (!base || !exponent)
        return kUnreadableOperand;
    if (*exponent < 1 && *base < 0)
        return 4;
    double value = std::pow(*base, *exponent);
    slots.blank(i);
    slots.blank(*right);
    return slots.store(i - 1, value);
}

int16_t firstPass(Slots &slots)
{
    for (size_t i = slots.size(); i-- > 0;) {
        if (slots.holdsNumber(i) || slots.empty(i))
            continue;
        int16_t code = 0;
        if (slots.text(i) == "^")
            code = power(slots, i);
        else
            applyFunctionOperator(slots, i, slots.text(i), code);
        if (code != 0)
            return code;
    }
    return 0;
}

enum class Outcome { Done, DividedByZero };

// Multiplication and division, left to right.
int16_t secondPass(Slots &slots, Outcome &outcome)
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
            return kUnreadableOperand;
        if (token == "/" && *b == 0) {
            outcome = Outcome::DividedByZero;
            return 0;
        }
        double value = token == "*" ? *a * *b : *a / *b;
        slots.blank(*left);
        slots.blank(*right);
        if (int16_t code = slots.store(i, value))
            return code;
    }
    return 0;
}

int16_t addition(Slots &slots, size_t i, std::vector<size_t> &numbersSoFar)
{
    if (!slots.filledLeftOf(i))
        return 0; // first in the written-out list, with nothing to walk over: the sign stays
    if (numbersSoFar.empty()) {
        slots.blank(i); // no number before it: the sign is dropped, its operand stays
        return 0;
    }
    auto right = slots.filledRightOf(i);
    if (!right)
        return 0;
    size_t left = numbersSoFar.back();
    double value = slots.lenient(left) + slots.lenient(*right);
    numbersSoFar.pop_back();
    slots.blank(left);
    slots.blank(*right);
    return slots.store(i, value);
}

int16_t subtraction(Slots &slots, size_t i, std::vector<size_t> &numbersSoFar)
{
    auto left = slots.filledLeftOf(i);
    auto right = slots.filledRightOf(i);
    if (!left || !right)
        return 0;
    auto a = slots.strict(*left);
    auto b = slots.strict(*right);
    if (!a || !b)
        return kUnreadableOperand;
    if (!numbersSoFar.empty() && numbersSoFar.back() == *left)
        numbersSoFar.pop_back();
    slots.blank(*left);
    slots.blank(*right);
    return slots.store(i, *a - *b);
}

// Addition and subtraction, left to right. The slots left of the current one that read as
// numbers are kept on a stack, so that "+" finds its left operand without walking back.
int16_t thirdPass(Slots &slots)
{
    std::vector<size_t> numbersSoFar;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots.empty(i))
            continue;
        std::string_view token = slots.text(i);
        int16_t code = 0;
        if (token == "+")
            code = addition(slots, i, numbersSoFar);
        else if (token == "-")
            code = subtraction(slots, i, numbersSoFar);
        if (code != 0)
            return code;
        if (!slots.empty(i) && slots.readsAsNumber(i))
            numbersSoFar.push_back(i);
    }
    return 0;
}

} // namespace

int16_t Cacu(const std::string &Sor, std::string &Cacux, EngineState &state, Reporter &reporter)
{
    Slots slots(Sor);
    if (int16_t code = firstPass(slots))
        return code;
    Outcome outcome = Outcome::Done;
    if (int16_t code = secondPass(slots, outcome))
        return code;
    if (outcome == Outcome::DividedByZero) {
        reporter.show("/ 0 Error", true);
        state.CacuResult = "0";
        state.CalcAborted = true;
        return 0;
    }
    // Written out and split again, the list keeps its filled slots in order with 15
    // significant digits; the empty ones are passed over by every search of the last pass.
    slots.writeNumbersAsText();
    if (int16_t code = thirdPass(slots))
        return code;
    Cacux = slots.joined();
    return 0;
}

} // namespace engine

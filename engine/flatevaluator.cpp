#include "engine/flatevaluator.h"

#include "engine/functionops.h"
#include "engine/language.h"
#include "engine/slots.h"

#include <vector>

namespace engine {

namespace {

// The operator of pass that the text of slot i stands for, if any; slots that hold numbers
// stand for none.
const Operator *operatorIn(const Slots &slots, size_t i, Pass pass)
{
    if (slots.holdsNumber(i) || slots.empty(i))
        return nullptr;
    const Operator *op = findOperator(slots.text(i));
    return op && op->pass == pass ? op : nullptr;
}

// Functions, "!", "C" and "^", right to left; then "*" and "/", left to right.
MaybeError firstPass(Slots &slots)
{
    for (size_t i = slots.size(); i-- > 0;) {
        if (const Operator *op = operatorIn(slots, i, Pass::First))
            if (MaybeError error = applyOperator(slots, i, *op))
                return error;
    }
    return std::nullopt;
}

MaybeError secondPass(Slots &slots)
{
    for (size_t i = 0; i < slots.size(); ++i) {
        if (const Operator *op = operatorIn(slots, i, Pass::Second))
            if (MaybeError error = applyOperator(slots, i, *op))
                return error;
    }
    return std::nullopt;
}

// "+" takes as its left operand the nearest slot left of it that reads as a number.
MaybeError addition(Slots &slots, size_t i, const Operator &plus, std::vector<size_t> &numbersSoFar)
{
    if (!slots.filledLeftOf(i))
        return std::nullopt; // first in the written-out list, nothing to walk over: it stays
    if (numbersSoFar.empty()) {
        slots.blank(i); // no number before it: the sign is dropped, its operand stays
        return std::nullopt;
    }
    std::optional<size_t> right = slots.filledRightOf(i);
    if (!right)
        return std::nullopt;
    const size_t left = numbersSoFar.back();
    numbersSoFar.pop_back();
    return applyPlaced(slots, i, plus, Placed{left, right, i});
}

MaybeError subtraction(Slots &slots, size_t i, const Operator &minus,
                       std::vector<size_t> &numbersSoFar)
{
    std::optional<Placed> placed = placeOperands(slots, i, minus);
    if (!placed)
        return std::nullopt;
    // A left operand that cannot be read ends the stretch, whatever the stack then holds.
    if (!numbersSoFar.empty() && numbersSoFar.back() == *placed->left)
        numbersSoFar.pop_back();
    return applyPlaced(slots, i, minus, *placed);
}

// Addition and subtraction, left to right. The slots left of the current one that read as
// numbers are kept on a stack, so that "+" finds its left operand without walking back.
MaybeError thirdPass(Slots &slots)
{
    std::vector<size_t> numbersSoFar;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots.empty(i))
            continue;
        if (const Operator *op = operatorIn(slots, i, Pass::Third)) {
            MaybeError error = op->symbol == Symbol::Add ? addition(slots, i, *op, numbersSoFar)
                                                         : subtraction(slots, i, *op, numbersSoFar);
            if (error)
                return error;
        }
        if (!slots.empty(i) && slots.readsAsNumber(i))
            numbersSoFar.push_back(i);
    }
    return std::nullopt;
}

} // namespace

Result Cacu(const std::string &Sor)
{
    Slots slots(Sor);
    if (MaybeError error = firstPass(slots))
        return *error;
    if (MaybeError error = secondPass(slots))
        return *error;
    // Written out and split again, the list keeps its filled slots in order with 15
    // significant digits; the empty ones are passed over by every search of the last pass.
    slots.writeNumbersAsText();
    if (MaybeError error = thirdPass(slots))
        return *error;
    return slots.joined();
}

} // namespace engine

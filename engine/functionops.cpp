/*
 * Works one operator into a stretch of slots in two steps: placing finds the operand slots and the
 * slot for the result, applying reads, guards, computes and stores. The flat evaluator's first two
 * passes run both steps through applyOperator, while its last pass calls applyPlaced directly,
 * since "+" finds its left operand another way. No slot changes until the operands are read and
 * the guards have passed.
 */
#include "engine/functionops.h"

namespace engine {

namespace {

// Reads the operand in slot `at` as reading says; false when it must be read strictly and
// holds no number.
bool readOperand(const Slots &slots, std::optional<size_t> at, Reading reading, double &strict,
                 double &lenient)
{
    // An operand that is absent or not wanted counts as read, and its values keep the 0 they start
    // with.
    if (!at || reading == Reading::None)
        return true;
    if (readsStrictly(reading)) {
        std::optional<double> value = slots.strict(*at);
        if (!value)
            return false;
        strict = *value;
    }
    if (readsLeniently(reading))
        lenient = slots.lenient(*at);
    return true;
}

} // namespace

std::optional<Placed> placeOperands(const Slots &slots, size_t i, const Operator &op)
{
    const bool lastSlot = i + 1 >= slots.size();
    switch (op.place) {
    case Place::RightNeighbour:
        if (lastSlot)
            return std::nullopt;
        return Placed{std::nullopt, i + 1, i};
    case Place::NearestRight:
        if (std::optional<size_t> right = slots.filledRightOf(i))
            return Placed{std::nullopt, right, i};
        return std::nullopt;
    case Place::LeftNeighbour:
        if (i == 0)
            return std::nullopt;
        // The value goes left, beside whatever precedes the operand, because the first pass runs
        // right to left: in 'sqrt 4 !' the 24 lands in slot 1, where sqrt then looks for its right
        // neighbour.
        return Placed{i - 1, std::nullopt, i - 1};
    case Place::BothNeighbours:
        if (i == 0 || lastSlot)
            return std::nullopt;
        return Placed{i - 1, i + 1, i - 1};
    case Place::LeftAndNearestRight:
        if (i == 0 || slots.empty(i - 1))
            return std::nullopt;
        if (std::optional<size_t> right = slots.filledRightOf(i))
            return Placed{i - 1, right, i - 1};
        return std::nullopt;
    case Place::NearestBoth: {
        std::optional<size_t> left = slots.filledLeftOf(i);
        std::optional<size_t> right = slots.filledRightOf(i);
        if (!left || !right)
            return std::nullopt;
        // The value replaces the operator: '2 * 3 * 4' leaves 6 in slot 1, which the second "*"
        // finds as its nearest filled slot on the left.
        return Placed{left, right, i};
    }
    }
    return std::nullopt;
}

MaybeError applyPlaced(Slots &slots, size_t i, const Operator &op, const Placed &placed)
{
    Operands operands;
    if (!readOperand(slots, placed.left, op.left, operands.left, operands.leftLenient) ||
        !readOperand(slots, placed.right, op.right, operands.right, operands.rightLenient))
        return FailureKind::UnreadableOperand;
    if (std::optional<FailureKind> refused = refusal(op, operands))
        return refused;
    const double value = op.value(operands);
    // An operand slot that receives the value is not blanked, as the store below fills it.
    if (placed.left && *placed.left != placed.into)
        slots.blank(*placed.left);
    if (placed.right && *placed.right != placed.into)
        slots.blank(*placed.right);
    if (placed.into != i)
        slots.blank(i);
    // Storing can itself give a failure, and by then the other slots are already blank.
    return slots.store(placed.into, value);
}

MaybeError applyOperator(Slots &slots, size_t i, const Operator &op)
{
    std::optional<Placed> placed = placeOperands(slots, i, op);
    if (!placed)
        return std::nullopt;
    return applyPlaced(slots, i, op, *placed);
}

} // namespace engine

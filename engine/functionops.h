#pragma once

#include "engine/language.h"
#include "engine/slots.h"

#include <cstddef>
#include <optional>

namespace engine {

// Where an operator standing in a slot finds its operands (none where it takes none) and the
// slot its value goes to.
struct Placed
{
    std::optional<size_t> left;
    std::optional<size_t> right;
    size_t into;
};

// The operands of op standing in slot i, found as its place says; nothing when one it needs
// is missing, and the operator then stays in its slot.
std::optional<Placed> placeOperands(const Slots &slots, size_t i, const Operator &op);

// Applies op, standing in slot i, to the operands placed: reads them as op reads them, checks
// its guards, stores its value and blanks the operand slots and, when the value goes
// elsewhere, its own. Gives the failure met, if any.
MaybeError applyPlaced(Slots &slots, size_t i, const Operator &op, const Placed &placed);

// Both steps: an operator without its operands is skipped and gives no failure.
MaybeError applyOperator(Slots &slots, size_t i, const Operator &op);

} // namespace engine

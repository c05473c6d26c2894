#pragma once

#include "engine/slots.h"

#include <string_view>

namespace engine {

// Applies the function, factorial or combinations operator whose token (in any letter case)
// stands in slot i, if it is one. Gives the error met, if any; a token that is no such
// operator, and an operator skipped for want of an operand, give none.
MaybeError applyFunctionOperator(Slots &slots, size_t i, std::string_view token);

} // namespace engine

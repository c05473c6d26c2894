#pragma once

#include "engine/slots.h"

#include <cstdint>
#include <string_view>

namespace engine {

// Applies the function, factorial or combinations operator whose token (in any letter case)
// stands in slot i. Returns false when the token is none of them; otherwise code receives 0
// (done, or skipped for want of an operand), an error code 1 to 7, or a Failure.
bool applyFunctionOperator(Slots &slots, size_t i, std::string_view token, int16_t &code);

} // namespace engine

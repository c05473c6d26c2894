#pragma once

#include "engine/enginestate.h"
#include "engine/reporter.h"

#include <string>

namespace engine {

// Checks that numbers and symbols follow each other in a workable order and joins signs to
// their operands: '2 * - 3' -> '2 * -3'. On the first violation it shows a "Wrong Format"
// message, sets FormatFailed and returns the empty text.
std::string ThirdCheck(std::string InputStr, EngineState &state, Reporter &reporter);

} // namespace engine

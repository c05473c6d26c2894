#pragma once

#include "engine/result.h"
#include "engine/run.h"

#include <string>

namespace engine {

// Checks that numbers and symbols follow each other in a workable order and joins signs to
// their operands: '2 * - 3' -> '2 * -3'. On the first violation it shows a "Wrong Format"
// message and gives the kind of the refusal.
Result ThirdCheck(std::string InputStr, Run &run);

} // namespace engine

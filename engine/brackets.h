#pragma once

#include "engine/enginestate.h"
#include "engine/reporter.h"
#include "engine/result.h"

#include <string>

namespace engine {

// Works out a validated formula from the innermost bracket outward and returns its answer
// text: '2 * ( 3 + ( 4 - 1 ) )' -> '12'. Errors are shown here, and the result says why there
// is no answer.
Result calculate(const std::string &Opporations, EngineState &state, Reporter &reporter);

} // namespace engine

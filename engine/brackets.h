#pragma once

#include "engine/result.h"
#include "engine/run.h"

#include <string>

namespace engine {

// Works out a validated formula from the innermost bracket outward and returns its answer
// text: '2 * ( 3 + ( 4 - 1 ) )' -> '12'. Errors go to the run, and the result says why there
// is no answer.
Result calculate(const std::string &Opporations, Run &run);

} // namespace engine

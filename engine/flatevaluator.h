#pragma once

#include "engine/enginestate.h"
#include "engine/reporter.h"
#include "engine/result.h"

#include <string>

namespace engine {

// Works out one stretch without brackets, by operator priority: '2 + 3 * 4' -> '14'. Gives the
// answer text, or the calculation error met (shown by the caller). A division by zero is
// reported here: CalcAborted is set and FailureKind::DividedByZero given.
Result Cacu(const std::string &Sor, EngineState &state, Reporter &reporter);

} // namespace engine

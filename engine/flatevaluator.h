#pragma once

#include "engine/result.h"
#include "engine/run.h"

#include <string>

namespace engine {

// Works out one stretch without brackets, by operator priority: '2 + 3 * 4' -> '14'. Gives the
// answer text, or the calculation error met (shown by the caller). A division by zero is
// reported here: the run's CalcAborted is set and FailureKind::DividedByZero given.
Result Cacu(const std::string &Sor, Run &run);

} // namespace engine

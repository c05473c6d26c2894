#pragma once

#include "engine/enginestate.h"
#include "engine/reporter.h"

#include <cstdint>
#include <string>

namespace engine {

// Works out one stretch without brackets, by operator priority: '2 + 3 * 4' -> '14' in
// Cacux. Returns 0, an error code 1 to 7, or a negative Failure (engine/slots.h); Cacux is
// written only on success. A division by zero is reported here: CacuResult becomes "0",
// CalcAborted is set and 0 is returned.
int16_t Cacu(const std::string &Sor, std::string &Cacux, EngineState &state, Reporter &reporter);

} // namespace engine

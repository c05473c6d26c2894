#pragma once

#include "engine/run.h"

#include <string>

namespace engine {

// The way into the engine: a formula as typed in, its answer text out, or the empty text when
// there is no answer (nothing to work out, or a stage has already told the user why).
std::string ContinousV2(Run &formula, const std::string &InputStr);

// The same run, for a stored formula: the caller gets the kind of failure too, so that a
// call stage can tell a stop of all calls from a formula that merely gave no answer.
Result Continous3(Run &formula, const std::string &jnputstr);

// Resets the previous answer to "0", as at start-up.
void InitializeVar(EngineState &state);

} // namespace engine

#pragma once

#include "engine/result.h"

#include <string>

namespace engine {

// Works out one stretch without brackets, by operator priority: '2 + 3 * 4' -> '14'. Gives the
// answer text, or the calculation failure met, a division by zero among them; the caller
// shows it.
Result Cacu(const std::string &Sor);

} // namespace engine

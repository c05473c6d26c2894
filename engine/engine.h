#pragma once

#include "engine/enginestate.h"
#include "engine/reporter.h"
#include "engine/result.h"

#include <string>

namespace engine {

struct Engine;

// The stored-formula stage of a run: replaces every call f(n,X,Y,Z) by its answer. It may run
// the whole pipeline again (through Continous3, which gives it the nested run's Result) while
// the calling run waits. Gives the text, or NothingToWorkOut when nothing is left, or the kind
// of the call's failure after its message.
class CallStage
{
public:
    virtual ~CallStage() = default;
    virtual Result CalculateFormula(std::string InputStr, Engine &engine) = 0;
};

// Everything a run works with: the shared state, where messages go, and the call stage
// (none: calls pass through untouched).
struct Engine
{
    EngineState &state;
    Reporter &reporter;
    CallStage *calls = nullptr;
};

} // namespace engine

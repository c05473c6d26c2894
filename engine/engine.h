#pragma once

#include "engine/enginestate.h"
#include "engine/reporter.h"
#include "engine/result.h"

#include <string>

namespace engine {

struct Engine;

// The stored-formula stage of a run: replaces every call f(n,X,Y,Z) by its answer. It may run
// the whole pipeline again (through Continous3) while the calling run waits. Gives the text,
// or NothingToWorkOut when nothing is left, or the kind of the call's failure after its
// message.
class CallStage
{
public:
    virtual ~CallStage() = default;
    virtual Result CalculateFormula(std::string InputStr, Engine &engine) = 0;
};

// Everything a run works with: the shared state, where messages go, the call stage (none:
// calls pass through untouched), and whether a well-formed formula may be worked out in one
// scan (off: every formula goes through the stages, which are the reference).
struct Engine
{
    EngineState &state;
    Reporter &reporter;
    CallStage *calls = nullptr;
    bool fastPath = true;
};

} // namespace engine

#pragma once

#include <string>

namespace engine {

// What lives from one formula to the next for as long as the calculator does. What one stage
// hands the next travels in return values, not here.
struct EngineState
{
    std::string AnsText = "0"; // the previous answer, as shown in the answer box
    bool CalcAborted = false;  // a division by zero has been reported in this formula or
                               // in one of its stored-formula calls

    // The stored-formula calls of the formula being worked out: how deeply they are nested,
    // the work their runs have done so far, and whether a bound has stopped them.
    int CallDepth = 0;
    long CallWork = 0;
    bool CallsStopped = false;

    // Starts the call bounds afresh for a formula typed in.
    void startFormula()
    {
        CallWork = 0;
        CallsStopped = false;
    }
};

} // namespace engine

#pragma once

#include "engine/enginestate.h"
#include "engine/errorcatalogue.h"
#include "engine/reporter.h"
#include "engine/result.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Run;

// The stored-formula stage of a run: replaces every call f(n,X,Y,Z) by its answer. It may run
// the whole pipeline again (through Continous3, which gives it the nested run's Result) while
// the calling run waits. Gives the text, or NothingToWorkOut when nothing is left, or the kind
// of the call's failure after its message.
class CallStage
{
public:
    virtual ~CallStage() = default;
    virtual Result CalculateFormula(std::string InputStr, Run &run) = 0;
};

// One formula typed in, with the runs of its stored-formula calls: the state it reads Ans
// from, the call stage (none: calls pass through untouched), what it has counted so far and
// the failures it has met. Stages hand their failures here; the run shows each at once and
// keeps it.
class Run
{
public:
    Run(EngineState &state, Reporter &reporter, CallStage *calls = nullptr)
        : state(state), calls(calls), m_reporter(reporter)
    {}
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Shows the message of kind, if it has one, and records it. Gives kind back, for the
    // stage to return.
    FailureKind fail(FailureKind kind, std::span<const std::string_view> arguments);
    FailureKind fail(FailureKind kind, std::initializer_list<std::string_view> arguments = {})
    {
        return fail(kind, std::span(arguments.begin(), arguments.size()));
    }
    // Every message shown in this run, in order.
    const std::vector<Failure> &failures() const { return m_failures; }
    std::vector<Failure> takeFailures() { return std::move(m_failures); }

    EngineState &state;
    CallStage *calls;

    bool CalcAborted = false; // a division by zero has been reported in this formula or in
                              // one of its stored-formula calls
    // The stored-formula calls: how deeply they are nested, the work their runs have done so
    // far, and whether a bound has stopped them.
    int CallDepth = 0;
    long CallWork = 0;
    bool CallsStopped = false;
    // Whether a well-formed formula may be worked out in one scan (off: every formula goes
    // through the stages, which are the reference).
    bool fastPath = true;

private:
    Reporter &m_reporter;
    std::vector<Failure> m_failures;
};

} // namespace engine

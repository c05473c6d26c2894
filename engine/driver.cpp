#include "engine/driver.h"

#include "engine/brackets.h"
#include "engine/fastpath.h"
#include "engine/formatcheck.h"
#include "engine/normaliser.h"
#include "engine/signfolding.h"
#include "engine/textreplace.h"

namespace engine {

namespace {

// The stored-formula stage; without one, calls pass through untouched.
Result callStage(std::string folded, Engine &engine)
{
    if (!engine.calls)
        return folded;
    return engine.calls->CalculateFormula(std::move(folded), engine);
}

// A formula of the top level: its call stage has nothing to count or stop, and a formula the
// one scan takes holds no call. A stored formula's run is counted by the call stage, so it
// goes through the stages.
bool mayScanOnce(const Engine &engine)
{
    return engine.fastPath &&
           (!engine.calls || (engine.state.CallDepth == 0 && !engine.state.CallsStopped));
}

Result run(Engine &engine, const std::string &input)
{
    // A run for a stored-formula call (inside a call stage) leaves the flag to the formula
    // that called it: a division by zero in an earlier call must still leave that formula
    // without an answer, whatever calls come after it.
    if (engine.state.CallDepth == 0)
        engine.state.CalcAborted = false;
    if (mayScanOnce(engine)) {
        if (std::optional<std::string> answer = fastAnswer(input, engine.state.AnsText))
            return std::move(*answer);
    }
    std::string lowered = lowerCase(input);
    if (lowered.empty())
        return FailureKind::NothingToWorkOut;
    std::string normalised = Expand(std::move(lowered), engine.state.AnsText);
    std::string folded = SecondCheck(std::move(normalised));
    Result called = callStage(std::move(folded), engine);
    if (!called.ok())
        return called;
    if (called.text().empty())
        return FailureKind::NothingToWorkOut; // a formula of blanks
    Result validated = ThirdCheck(called.takeText(), engine.reporter);
    if (!validated.ok())
        return validated;
    return calculate(validated.text(), engine.state, engine.reporter);
}

} // namespace

std::string ContinousV2(Engine &engine, const std::string &InputStr)
{
    return run(engine, InputStr).answer();
}

std::string Continous3(Engine &engine, const std::string &jnputstr)
{
    return run(engine, jnputstr).answer();
}

void InitializeVar(EngineState &state)
{
    state.AnsText = "0";
}

} // namespace engine

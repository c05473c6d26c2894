#include "engine/driver.h"

#include "engine/brackets.h"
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

Result run(Engine &engine, const std::string &input)
{
    // A run for a stored-formula call (inside a call stage) leaves the flag to the formula
    // that called it: a division by zero in an earlier call must still leave that formula
    // without an answer, whatever calls come after it.
    if (engine.state.CallDepth == 0)
        engine.state.CalcAborted = false;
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

Result Continous3(Engine &engine, const std::string &jnputstr)
{
    return run(engine, jnputstr);
}

void InitializeVar(EngineState &state)
{
    state.AnsText = "0";
}

} // namespace engine

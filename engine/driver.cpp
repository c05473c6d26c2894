#include "engine/driver.h"

#include "engine/brackets.h"
#include "engine/formatcheck.h"
#include "engine/normaliser.h"
#include "engine/signfolding.h"
#include "engine/textreplace.h"

namespace engine {

namespace {

std::string run(Engine &engine, const std::string &input)
{
    EngineState &state = engine.state;
    state.CalcAborted = false;
    state.WorkText = lowerCase(input);
    if (state.WorkText.empty())
        return {};
    // Each stage works on a text of its own (a long formula is not copied on the way); only
    // the driver reads WorkText, so it may give its text up to the stage.
    Expand(state.WorkText, state.AnsText);
    state.WorkText = SecondCheck(std::move(state.WorkText));
    if (engine.calls) {
        // Stored-formula calls run the whole pipeline again on this same state, WorkText
        // included, so the stage works on a text of its own.
        std::string folded = std::move(state.WorkText);
        state.WorkText = engine.calls->CalculateFormula(folded, engine);
    }
    if (state.WorkText.empty())
        return {};
    state.WorkText = ThirdCheck(std::move(state.WorkText), state, engine.reporter);
    if (state.FormatFailed)
        return {};
    return calculate(state.WorkText, state, engine.reporter);
}

} // namespace

std::string ContinousV2(Engine &engine, const std::string &InputStr)
{
    return run(engine, InputStr);
}

std::string Continous3(Engine &engine, const std::string &jnputstr)
{
    return run(engine, jnputstr);
}

void InitializeVar(EngineState &state)
{
    state.AnsText = "0";
}

} // namespace engine

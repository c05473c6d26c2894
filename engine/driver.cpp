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
    std::string formula = state.WorkText;
    state.WorkText = Expand(formula, state.AnsText);
    state.WorkText = SecondCheck(state.WorkText);
    // Stored-formula calls may run the whole pipeline again on this same state, so the text
    // goes in as a copy and WorkText is set again from the result.
    std::string folded = state.WorkText;
    state.WorkText = engine.calls ? engine.calls->CalculateFormula(folded, engine) : folded;
    if (state.WorkText.empty())
        return {};
    state.WorkText = ThirdCheck(state.WorkText, state, engine.reporter);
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

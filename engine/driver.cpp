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
Result callStage(std::string folded, Run &formula)
{
    if (!formula.calls)
        return folded;
    return formula.calls->CalculateFormula(std::move(folded), formula);
}

// A formula of the top level: its call stage has nothing to count or stop, and a formula the
// one scan takes holds no call. A stored formula's run is counted by the call stage, so it
// goes through the stages.
bool mayScanOnce(const Run &formula)
{
    return formula.fastPath &&
           (!formula.calls || (formula.CallDepth == 0 && !formula.CallsStopped));
}

Result run(Run &formula, const std::string &input)
{
    // A run for a stored-formula call (inside a call stage) leaves the flag to the formula
    // that called it: a division by zero in an earlier call must still leave that formula
    // without an answer, whatever calls come after it.
    if (formula.CallDepth == 0)
        formula.CalcAborted = false;
    if (mayScanOnce(formula)) {
        if (std::optional<std::string> answer = fastAnswer(input, formula.state.AnsText))
            return std::move(*answer);
    }
    std::string lowered = lowerCase(input);
    if (lowered.empty())
        return FailureKind::NothingToWorkOut;
    std::string normalised = Expand(std::move(lowered), formula.state.AnsText);
    std::string folded = SecondCheck(std::move(normalised));
    Result called = callStage(std::move(folded), formula);
    if (!called.ok())
        return called;
    if (called.text().empty())
        return FailureKind::NothingToWorkOut; // a formula of blanks
    Result validated = ThirdCheck(called.takeText(), formula);
    if (!validated.ok())
        return validated;
    return calculate(validated.text(), formula);
}

} // namespace

std::string ContinousV2(Run &formula, const std::string &InputStr)
{
    return run(formula, InputStr).answer();
}

Result Continous3(Run &formula, const std::string &jnputstr)
{
    return run(formula, jnputstr);
}

void InitializeVar(EngineState &state)
{
    state.AnsText = "0";
}

} // namespace engine

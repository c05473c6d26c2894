/*
 * Works out formulas against one engine state that lives as long as the calculator. The evaluating
 * methods all meet in run and differ in the reporter they pass, in whether X, Y and Z are
 * substituted first, and in whether the answer is then stored as Ans. The constructors likewise
 * end in the one that takes a DataLocation.
 */
#include "calculator/calculator.h"

#include "engine/driver.h"

namespace calculator {

Calculator::Calculator(engine::Reporter &reporter, Bounds bounds)
    : Calculator(std::filesystem::path(), reporter, bounds)
{}

Calculator::Calculator(std::filesystem::path dataFile, engine::Reporter &reporter, Bounds bounds)
    : Calculator(formulas::DataLocation{std::move(dataFile), std::nullopt}, reporter, bounds)
{}

// Members are built in the order the header declares them, so m_store must stay declared ahead of
// m_calls, which refers to it.
Calculator::Calculator(const formulas::DataLocation &location, engine::Reporter &reporter,
                       Bounds bounds)
    : m_reporter(reporter), m_store(location.file, location.earlierCopyOf(location.file)),
      m_calls(m_store, bounds)
{
    engine::InitializeVar(m_state);
}

std::string Calculator::enter(const std::string &formula)
{
    return enterFormula(formula).answer;
}

Evaluation Calculator::enterFormula(const std::string &formula)
{
    // The answer box shows what came back, and Ans is what the answer box shows.
    Evaluation result = run(formula, m_reporter);
    // Stored only after run returns, so the formula is worked out with the previous Ans still in
    // place.
    m_state.AnsText = result.answer;
    return result;
}

Evaluation Calculator::evaluate(const std::string &formula)
{
    return run(formula, m_reporter);
}

Evaluation Calculator::evaluate(const std::string &formula, engine::Reporter &reporter)
{
    return run(formula, reporter);
}

Evaluation Calculator::evaluateWith(const std::string &formula, const Variables &values)
{
    return run(substituteVariables(formula, values), m_reporter);
}

Evaluation Calculator::evaluateWith(const std::string &formula, const Variables &values,
                                    engine::Reporter &reporter)
{
    return run(substituteVariables(formula, values), reporter);
}

void Calculator::useDataFile(std::filesystem::path file)
{
    // The call stage holds the store by reference, so the store is refilled in place.
    m_store = formulas::FormulaStore(std::move(file));
}

void Calculator::resetAns()
{
    engine::InitializeVar(m_state);
}

Evaluation Calculator::run(const std::string &formula, engine::Reporter &reporter)
{
    // A new Run for each formula keeps its stop flag and failures apart from earlier ones, while
    // m_state carries over.
    engine::Run formulaRun(m_state, reporter, &m_calls);
    formulaRun.fastPath = m_fastPath;
    Evaluation result;
    result.answer = engine::ContinousV2(formulaRun, formula);
    result.cutShort = formulaRun.CallsStopped;
    result.failures = formulaRun.takeFailures();
    return result;
}

} // namespace calculator

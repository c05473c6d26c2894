/*
 * Sets up calculators that background jobs can use on their own, runs tasks side by side, and
 * stops or replaces the running job.
 */
#include "windows/plotjobs.h"

#include <thread>

namespace plotjobs {

FormulaSetup FormulaSetup::of(calculator::Calculator &calculator, const std::string &formula,
                              const calculator::Variables &values)
{
    // Entries 1 and 2 of the variables become y and z.
    return {calculator.store().file(),
            calculator.store().FormulaSlots,
            calculator.ans(),
            formula,
            values[1],
            values[2]};
}

JobCalculator::JobCalculator(const FormulaSetup &setup)
    : m_calculator(setup.dataFile, m_messages),
      m_evaluator(m_calculator, setup.formula, setup.y, setup.z)
{
    m_calculator.store().FormulaSlots = setup.storedFormulas;
    m_calculator.setAns(setup.ans);
}

void runTogether(const std::vector<std::function<void()>> &tasks)
{
    if (tasks.empty())
        return;
    std::vector<std::jthread> others;
    others.reserve(tasks.size() - 1);
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i)
        others.emplace_back(tasks[i]);
    // The caller works too; the jthreads then join as others is destroyed, so returning means
    // every task has ended.
    tasks.back()();
}

void JobRunner::cancel()
{
    if (m_progress)
        m_progress->cancel = true;
}

void JobRunner::drop()
{
    if (!m_progress)
        return;
    // The job is forgotten before the signal, so a slot asking running() gets false.
    replace();
    emit stopped();
}

void JobRunner::replace()
{
    if (!m_progress)
        return;
    m_progress->cancel = true;
    m_progress.reset();
}

} // namespace plotjobs

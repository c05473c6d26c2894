#include "windows/plot/plotjobs.h"

#include "windows/plot/plotthreads.h"

#include <QThread>

#include <condition_variable>

namespace plotjobs {

FormulaSetup FormulaSetup::of(calculator::Calculator &calculator, const std::string &formula,
                              const calculator::Variables &values)
{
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

Pool::Pool()
{
    m_threads.setMaxThreadCount(sizeFor(plotthreads::worthRunning()));
    m_threads.setThreadPriority(QThread::LowPriority);
}

Pool::~Pool()
{
    m_threads.waitForDone();
}

namespace {

// What the threads sharing out tasks share; kept alive by each of them, so that a thread the
// pool starts late finds the tasks gone and touches nothing else.
struct Sharing
{
    std::size_t tasks = 0;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t working = 0; // threads that took a task and are not done yet
};

// Takes tasks until none is left; join is called only once one is taken, while the caller
// still waits for this thread.
void takePart(Sharing &sharing, const std::function<Participant()> *join)
{
    {
        const std::lock_guard lock(sharing.mutex);
        ++sharing.working;
    }
    std::size_t task = sharing.next++;
    if (task < sharing.tasks) {
        const Participant doTask = (*join)();
        for (; task < sharing.tasks; task = sharing.next++)
            doTask(task);
    }
    const std::lock_guard lock(sharing.mutex);
    if (--sharing.working == 0)
        sharing.finished.notify_all();
}

} // namespace

void shareOut(QThreadPool &pool, std::size_t tasks, std::size_t helpers,
              const std::function<Participant()> &join)
{
    if (tasks == 0)
        return;
    auto sharing = std::make_shared<Sharing>();
    sharing->tasks = tasks;
    helpers = std::min(helpers, tasks - 1);
    for (std::size_t i = 0; i < helpers; ++i)
        pool.start([sharing, &join] {
            // Late: every task is taken and the caller may be gone, and with it join.
            if (sharing->next.load() >= sharing->tasks)
                return;
            takePart(*sharing, &join);
        });
    takePart(*sharing, &join);
    // Every task is taken now; wait for the threads that took one.
    std::unique_lock lock(sharing->mutex);
    sharing->finished.wait(lock, [&] { return sharing->working == 0; });
}

void runTogether(QThreadPool &pool, const std::vector<std::function<void()>> &tasks)
{
    shareOut(pool, tasks.size(), tasks.size(),
             [&tasks]() -> Participant { return [&tasks](std::size_t task) { tasks[task](); }; });
}

PoolWorkers::PoolWorkers(QThreadPool &pool, FormulaSetup setup)
    : m_pool(pool), m_setup(std::move(setup)),
      m_count(std::size_t(std::max(1, pool.maxThreadCount())))
{}

PoolWorkers::~PoolWorkers() = default;

std::unique_ptr<JobCalculator> PoolWorkers::take()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<JobCalculator> calculator = std::move(m_idle.back());
            m_idle.pop_back();
            return calculator;
        }
    }
    return std::make_unique<JobCalculator>(m_setup);
}

void PoolWorkers::giveBack(std::unique_ptr<JobCalculator> calculator)
{
    const std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(calculator));
}

void PoolWorkers::share(std::size_t tasks, std::size_t most,
                        const std::function<void(std::size_t, plot::PointEvaluator &)> &work)
{
    const std::size_t helpers = std::min(most, m_count) - std::min<std::size_t>(most, 1);
    shareOut(m_pool, tasks, helpers, [this, &work]() -> Participant {
        std::shared_ptr<JobCalculator> calculator(take().release(), [this](JobCalculator *done) {
            giveBack(std::unique_ptr<JobCalculator>(done));
        });
        return [calculator, &work](std::size_t task) { work(task, calculator->evaluator()); };
    });
}

JobRunner::JobRunner(Pool &pool, QObject *parent) : QObject(parent), m_pool(pool) {}

void JobRunner::cancel()
{
    if (m_progress)
        m_progress->cancel = true;
}

void JobRunner::drop()
{
    if (!m_progress)
        return;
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

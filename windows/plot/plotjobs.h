#pragma once

#include "calculator/calculator.h"
#include "calculator/silentreporter.h"
#include "engine/reporter.h"
#include "plot/sampling.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The plot window's work off its own thread. A job works on a calculator of its own over a
// copy of the stored formulas, so the window's calculator is never touched from elsewhere and
// a job left running after its window has gone harms nothing. The jobs run on a pool of the
// window's own, never on Qt's shared one, whose threads Qt's own drawing waits for.
namespace plotjobs {

// What a job needs to work the formula out at any X: copied when the window opens.
struct FormulaSetup
{
    std::filesystem::path dataFile;
    std::array<std::string, formulas::kSlotCount> storedFormulas;
    std::string ans;
    std::string formula;
    std::string y;
    std::string z;

    static FormulaSetup of(calculator::Calculator &calculator, const std::string &formula,
                           const calculator::Variables &values);
};

// A calculator of a job's own, and the formula worked out on it at any X.
class JobCalculator
{
public:
    explicit JobCalculator(const FormulaSetup &setup);
    plot::PointEvaluator &evaluator() { return m_evaluator; }

private:
    // The job's messages are dropped: the points keep their own.
    calculator::SilentReporter m_messages;
    calculator::Calculator m_calculator;
    plot::PointEvaluator m_evaluator;
};

// The threads a plot window's jobs run on: one a processor, or fewer where the system finds
// more not worth running (plotthreads). The window's own thread sleeps but for the moments it
// draws or takes a key, and the system gives it the processor then; its workers ask for less
// than the window where the system lets them. Its jobs are told to stop and waited for before
// it goes.
class Pool
{
public:
    Pool();
    ~Pool();
    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;

    static int sizeFor(int processors) { return std::max(1, processors); }
    QThreadPool &threads() { return m_threads; }
    int size() const { return m_threads.maxThreadCount(); }

private:
    QThreadPool m_threads;
};

// A thread's part in shared work: does one task on that thread.
using Participant = std::function<void(std::size_t task)>;

// Runs tasks 0 to tasks - 1, each once, on the caller's thread and on up to `helpers` threads
// of pool that come free while tasks are left; returns when all are done. The caller never
// waits for a thread the pool has not given it: a task no thread took yet is the caller's. Each
// thread that takes part calls join() once, after it has taken its first task, for the
// function that does its tasks there.
void shareOut(QThreadPool &pool, std::size_t tasks, std::size_t helpers,
              const std::function<Participant()> &join);

// Runs every task at once where threads are free, as shareOut does.
void runTogether(QThreadPool &pool, const std::vector<std::function<void()>> &tasks);

// The workers of one formula on a pool: each thread that helps works on a calculator of its
// own, made when first needed and kept for the next batch.
class PoolWorkers : public plot::Workers
{
public:
    PoolWorkers(QThreadPool &pool, FormulaSetup setup);
    ~PoolWorkers() override;

    std::size_t count() const override { return m_count; }
    void share(std::size_t tasks, std::size_t most,
               const std::function<void(std::size_t, plot::PointEvaluator &)> &work) override;

private:
    std::unique_ptr<JobCalculator> take();
    void giveBack(std::unique_ptr<JobCalculator> calculator);

    QThreadPool &m_pool;
    FormulaSetup m_setup;
    std::size_t m_count;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<JobCalculator>> m_idle;
};

// Shared between a job and the window: the window's request to stop, and how far the job is.
struct Progress
{
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};

    void tell(std::size_t doneNow, std::size_t totalNow)
    {
        done.store(doneNow, std::memory_order_relaxed);
        total.store(totalNow, std::memory_order_relaxed);
    }
};

// One job at a time, on a pool. A new one replaces the running one, which is told to stop and
// whose result is dropped; Cancel tells it to stop and still hands over what it got so far.
class JobRunner : public QObject
{
    Q_OBJECT
public:
    JobRunner(Pool &pool, QObject *parent);
    // A job still running is told to stop; it ends on its own, touching nothing of ours.
    ~JobRunner() override { cancel(); }

    template <class Result>
    void start(std::function<Result(Progress &)> work, std::function<void(Result)> deliver)
    {
        replace();
        auto progress = std::make_shared<Progress>();
        m_progress = progress;
        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress, deliver] {
            watcher->deleteLater();
            if (m_progress != progress)
                return; // replaced since
            m_progress.reset();
            emit stopped();
            deliver(watcher->result());
        });
        watcher->setFuture(
            QtConcurrent::run(&m_pool.threads(), [work, progress] { return work(*progress); }));
        emit started();
    }

    bool running() const { return bool(m_progress); }
    Pool &pool() { return m_pool; }
    // The running job's progress, or none.
    std::shared_ptr<const Progress> progress() const { return m_progress; }
    // Asks the running job to stop; what it worked out is still handed over.
    void cancel();
    // Tells the running job to stop and drops whatever it would hand over.
    void drop();

signals:
    void started();
    void stopped();

private:
    // Tells the running job to stop and forgets it: the job that replaces it takes over.
    void replace();

    Pool &m_pool;
    std::shared_ptr<Progress> m_progress;
};

} // namespace plotjobs

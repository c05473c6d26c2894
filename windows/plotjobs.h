#pragma once

#include "calculator/calculator.h"
#include "calculator/sampling.h"
#include "calculator/silentreporter.h"
#include "engine/reporter.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The plot window's work off its own thread. A job works on a calculator of its own over a
// copy of the stored formulas, so the window's calculator is never touched from elsewhere and
// a job left running after its window has gone harms nothing.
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
    calculator::PointEvaluator &evaluator() { return m_evaluator; }

private:
    // The job's messages are dropped: the points keep their own.
    calculator::SilentReporter m_messages;
    calculator::Calculator m_calculator;
    calculator::PointEvaluator m_evaluator;
};

// Runs every task at once, each on a thread of its own but the last, which runs on the
// caller's; returns once all are done. The tasks share nothing but what they are given.
void runTogether(const std::vector<std::function<void()>> &tasks);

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

// One job at a time. A new one replaces the running one, which is told to stop and whose
// result is dropped; Cancel tells it to stop and still hands over what it got so far.
class JobRunner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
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
        watcher->setFuture(QtConcurrent::run([work, progress] { return work(*progress); }));
        emit started();
    }

    bool running() const { return bool(m_progress); }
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

    std::shared_ptr<Progress> m_progress;
};

} // namespace plotjobs

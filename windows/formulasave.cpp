/*
 * Runs a formula save on a pool thread while the window's thread keeps handling events. start
 * works on a copy of the store and returns an Outcome carrying the result, the new texts and the
 * messages collected on the way. waitBeside blocks its caller in a nested event loop, first
 * briefly without user input, then with the controls held. Messages reach a real reporter only
 * when showTo replays them.
 */
#include "windows/formulasave.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace formulasave {

namespace {

// How long a save may take before the window shows that it waits: no longer than a person
// notices, long enough that the usual save of a few milliseconds shows nothing.
constexpr int kHoldAfterMs = 100;

// Holds every enabled control of window but stays while it lives, the focus given back after.
class HeldControls
{
public:
    // The focus is noted before any control is disabled, because disabling the focused one takes
    // the focus away.
    HeldControls(QWidget &window, QWidget &stays) : m_window(window), m_focus(window.focusWidget())
    {
        // Disabling a direct child disables its descendants too. Controls already disabled are not
        // recorded, so the destructor does not enable them by mistake.
        for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (control != &stays && control->isEnabled() && !control->isWindow()) {
                control->setEnabled(false);
                m_held.append(control);
            }
        window.setCursor(Qt::BusyCursor);
    }
    ~HeldControls()
    {
        // Events run during the wait may delete a control; its QPointer is then null.
        for (const QPointer<QWidget> &control : m_held)
            if (control)
                control->setEnabled(true);
        m_window.unsetCursor();
        // This comes after enabling, since a disabled control cannot take the focus.
        if (m_focus)
            m_focus->setFocus();
    }
    HeldControls(const HeldControls &) = delete;
    HeldControls &operator=(const HeldControls &) = delete;

private:
    QWidget &m_window;
    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_held;
};

} // namespace

void HeldMessages::show(const std::string &text, bool informationIcon)
{
    m_held.push_back({text, informationIcon, std::nullopt});
}

void HeldMessages::showNumberedError(int16_t code, const std::string &text)
{
    m_held.push_back({text, false, code});
}

void HeldMessages::showTo(engine::Reporter &reporter) const
{
    for (const Held &held : m_held) {
        // The presence of a code decides, not its value, so code 0 still counts as a numbered
        // error.
        if (held.code)
            reporter.showNumberedError(*held.code, held.text);
        else
            reporter.show(held.text, held.informationIcon);
    }
}

QFuture<Outcome> start(QThreadPool &pool, const formulas::FormulaStore &store,
                       const std::array<std::string, formulas::kSlotCount> &working,
                       const std::string &ansText, std::shared_ptr<std::atomic<bool>> stop)
{
    // store and working are captured by reference and must outlive the task; ansText is copied,
    // and the shared pointer keeps the stop flag alive.
    return QtConcurrent::run(&pool, [&store, &working, ansText, stop] {
        Outcome outcome;
        formulas::FormulaStore copy = store;
        outcome.saved = copy.saveEdited(working, ansText, outcome.messages, stop.get());
        // After a failed or stopped save, written keeps its empty texts.
        if (outcome.saved)
            outcome.written = std::move(copy.FormulaSlots);
        return outcome;
    });
}

void waitBeside(QWidget &window, QWidget &stays, const QFuture<Outcome> &future)
{
    QEventLoop loop;
    QFutureWatcher<Outcome> watcher;
    // Connected before setFuture, so that the finish of an already completed future is not missed.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer::singleShot(kHoldAfterMs, &loop, &QEventLoop::quit);
    // Excluded input is not dropped; it stays queued until a loop accepts it.
    if (!future.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (future.isFinished())
        return;
    const HeldControls held(window, stays);
    // The timer has fired by now, so only the watcher's finished signal ends this loop. It accepts
    // input, which lets stays be clicked.
    loop.exec();
}

} // namespace formulasave

/*
 * Shows a progress text and a Cancel button while a JobRunner works, driven by the runner's
 * started and stopped signals. A single-shot timer puts off the showing, so a job that stops
 * within 100 ms brings up no row; once the row is up, a second timer refreshes the text until the
 * runner stops.
 */
#include "windows/plotbusy.h"

#include "windows/dialogtools.h"
#include "windows/plotjobs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kShowAfterMs = 100;
constexpr int kPollMs = 50;

} // namespace

BusyRow::BusyRow(plotjobs::JobRunner &runner, const QString &name, QWidget *parent)
    : QWidget(parent), m_runner(runner)
{
    setObjectName(name);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_cancel = dialogs::makeButton(this, name + QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_cancel);
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(kShowAfterMs);
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_delay, &QTimer::timeout, this, [this] {
        showProgress();
        show();
        m_poll->start();
    });
    connect(m_poll, &QTimer::timeout, this, &BusyRow::showProgress);
    connect(m_cancel, &QPushButton::clicked, &m_runner, &plotjobs::JobRunner::cancel);
    connect(m_cancel, &QPushButton::clicked, this, &BusyRow::cancelled);
    // A job that replaces another keeps the row as it is.
    connect(&m_runner, &plotjobs::JobRunner::started, this, [this] {
        // A delay under way is not started again, so jobs that replace one another without a stop
        // between them still bring the row up 100 ms after the first.
        if (!isVisibleTo(parentWidget()) && !m_delay->isActive())
            m_delay->start();
    });
    connect(&m_runner, &plotjobs::JobRunner::stopped, this, [this] {
        m_delay->stop();
        m_poll->stop();
        hide();
    });
    hide();
}

QString BusyRow::text() const
{
    return m_text->text();
}

void BusyRow::showProgress()
{
    const std::shared_ptr<const plotjobs::Progress> progress = m_runner.progress();
    if (!progress)
        return;
    const std::size_t total = progress->total.load(std::memory_order_relaxed);
    // The two counters are read separately, with no ordering between them, so done is capped: 120
    // read against a total of 100 shows as 100 of 100.
    const std::size_t done = std::min(progress->done.load(std::memory_order_relaxed), total);
    if (total == 0)
        return m_text->setText(QStringLiteral("Working out\u2026"));
    m_text->setText(QStringLiteral("Working out\u2026 %1 of %2 points").arg(done).arg(total));
}

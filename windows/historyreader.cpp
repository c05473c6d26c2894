#include "windows/historyreader.h"

#include <QtConcurrent/QtConcurrentRun>

using calculator::HistoryKeeper;

HistoryReader::HistoryReader(HistoryKeeper &keeper, QObject *parent)
    : QObject(parent), m_keeper(keeper)
{
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &HistoryReader::onFinished);
}

// A read takes at most the file's limit of 16 MB: it is waited for rather than cut short.
HistoryReader::~HistoryReader()
{
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void HistoryReader::start()
{
    if (reading()) {
        m_again = true;
        return;
    }
    std::optional<HistoryKeeper::FileRead> job = m_keeper.startRead();
    if (!job)
        return;
    m_again = false;
    auto shared = std::make_shared<HistoryKeeper::FileRead>(std::move(*job));
    m_watcher.setFuture(QtConcurrent::run(&m_pool, [shared] {
        HistoryKeeper::readFile(*shared);
        return shared;
    }));
}

// A read that started before an Enter or a removal of this window moved the history on is
// dropped and made again from where the history stands now.
void HistoryReader::onFinished()
{
    const HistoryKeeper::Taken taken = m_keeper.takeRead(std::move(*m_watcher.result()));
    if (taken == HistoryKeeper::Taken::Changed)
        emit changed();
    if (taken == HistoryKeeper::Taken::Stale || m_again)
        start();
}

#pragma once

#include "history/historykeeper.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <memory>

// Reads what other programs did to the history file beside the window: the reading and
// decoding run on a thread of this reader's own, and the keeper takes the finished list on the
// window's thread, so that a long file renamed into place or a million lines appended never
// hold the window.
class HistoryReader : public QObject
{
    Q_OBJECT
public:
    explicit HistoryReader(calculator::HistoryKeeper &keeper, QObject *parent = nullptr);
    // A read under way is waited for; what it found is dropped.
    ~HistoryReader() override;

    // Reads now, or once the read under way is done.
    void start();
    bool reading() const { return m_watcher.isRunning(); }

signals:
    // The keeper took in what another program changed.
    void changed();

private:
    void onFinished();

    calculator::HistoryKeeper &m_keeper;
    QThreadPool m_pool; // one thread: the reads follow one another
    QFutureWatcher<std::shared_ptr<calculator::HistoryKeeper::FileRead>> m_watcher;
    bool m_again = false; // the file changed again while it was being read
};

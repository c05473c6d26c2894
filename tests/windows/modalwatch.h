#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimerEvent>
#include <QWidget>

#include <functional>

// Watches for modal windows while the window tests run. A window a test asked for with
// closeNext() is handed to the test and then closed; any other fails the running test and is
// closed, so that a forgotten message box cannot hang the run.
class ModalWatch : public QObject
{
public:
    ModalWatch() : m_watchdog(startTimer(500)) {}

    // Arm before the call that opens the window: that call returns only once it is closed.
    void closeNext(std::function<void(QWidget *)> inspect)
    {
        m_inspect = std::move(inspect);
        m_closer = startTimer(20);
    }

    bool waiting() const { return m_closer != 0; }

    // A modal window the test shows itself (with show(), not exec()) and that stays open
    // while the test goes on: neither unexpected nor the one closeNext waits for.
    void allow(QWidget &window) { m_allowed.append(&window); }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_allowed.contains(modal))
            return;
        if (event->timerId() == m_closer) {
            killTimer(m_closer);
            m_closer = 0;
            std::function<void(QWidget *)> inspect = std::move(m_inspect);
            inspect(modal);
            close(modal);
        } else if (event->timerId() == m_watchdog && m_closer == 0) {
            close(modal);
            QTest::qFail("unexpected modal window", __FILE__, __LINE__);
        }
    }

private:
    static void close(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    int m_watchdog;
    int m_closer = 0;
    std::function<void(QWidget *)> m_inspect;
    QList<QPointer<QWidget>> m_allowed;
};

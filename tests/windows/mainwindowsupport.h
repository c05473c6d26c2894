#pragma once

#include "engine/reporter.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimerEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// Keeps the engine's messages instead of showing them.
class RecordingReporter : public engine::Reporter
{
public:
    struct Message
    {
        std::string text;
        bool informationIcon;
    };

    void show(const std::string &text, bool informationIcon) override
    {
        messages.push_back({text, informationIcon});
    }

    std::vector<Message> messages;
};

// Watches for modal windows. One that a test asked for with closeNext() is handed to the test
// and closed; any other fails the running test and is closed, so a forgotten box cannot hang
// the run.
class DialogGuard : public QObject
{
public:
    DialogGuard() : m_watchdog(startTimer(500)) {}

    // Arm before the call that opens the window: exec() returns only once it is closed.
    void closeNext(std::function<void(QWidget *)> inspect)
    {
        m_inspect = std::move(inspect);
        m_closer = startTimer(20);
    }

    bool waiting() const { return m_closer != 0; }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (event->timerId() == m_closer) {
            killTimer(m_closer);
            m_closer = 0;
            std::function<void(QWidget *)> inspect = std::move(m_inspect);
            inspect(modal);
            close(modal);
        } else if (event->timerId() == m_watchdog && m_closer == 0) {
            close(modal);
            QTest::qFail("unexpected modal dialog", __FILE__, __LINE__);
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
};

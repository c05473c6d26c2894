#pragma once

#include <QApplication>
#include <QDialog>
#include <QRect>
#include <QTest>
#include <QTimerEvent>
#include <QWidget>

#include <functional>

// Watches for modal windows while the dialog tests run. A window a test asked for with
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
};

// A rectangle given in twips, in pixels (15 twips a pixel).
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The child called name; a warning names it when there is none.
template <class Widget> Widget *child(const QWidget &parent, const char *name)
{
    auto *found = parent.findChild<Widget *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// True when the window sits in the middle of its screen's free area (to a pixel).
inline bool isCentredOnScreen(const QWidget &window)
{
    const QPoint offset =
        window.geometry().center() - window.screen()->availableGeometry().center();
    return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
}

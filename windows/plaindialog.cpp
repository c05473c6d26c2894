#include "windows/plaindialog.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

void PlainDialog::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(*event) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The dialogs are modal and offer no minimise button, yet some window managers (openbox among
// them) minimise any dialog on request; the calculator would then wait for a window that
// cannot be seen. Such a dialog comes straight back.
void PlainDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            activateWindow();
        });
}

// Each push button, once it is fully made, is watched for Enter.
void PlainDialog::childEvent(QChildEvent *event)
{
    if (event->type() == QEvent::ChildPolished) {
        if (auto *button = qobject_cast<QPushButton *>(event->child()))
            button->installEventFilter(this);
    }
    QDialog::childEvent(event);
}

// Enter on a button with the focus presses it, as Space does.
bool PlainDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent *>(event))) {
        if (auto *button = qobject_cast<QPushButton *>(watched); button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Takes Enter and Esc away from QDialog, which would press a default button or close, and gives
 * Enter back to the focused push button. The filter that childEvent installs lets eventFilter see
 * a key before the button does.
 */
#include "windows/plaindialog.h"

#include "windows/dialogtools.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

void PlainDialog::keyPressEvent(QKeyEvent *event)
{
    if (dialogs::isEnterKey(event->key()) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void comeBackIfMinimised(QWidget &dialog, const QEvent &event)
{
    if (event.type() != QEvent::WindowStateChange || !(dialog.windowState() & Qt::WindowMinimized))
        return;
    // Runs once control is back in the event loop, after the state change has been handled. With
    // the dialog as context, the call is dropped if the dialog is destroyed first, so the captured
    // reference stays valid.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.setWindowState(dialog.windowState() & ~Qt::WindowMinimized);
        dialog.show();
        dialog.activateWindow();
    });
}

void PlainDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    comeBackIfMinimised(*this, *event);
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
    if (event->type() == QEvent::KeyPress &&
        dialogs::isEnterKey(static_cast<QKeyEvent *>(event)->key())) {
        if (auto *button = qobject_cast<QPushButton *>(watched); button && button->isEnabled()) {
            button->click();
            // The press ends here, or the button could answer it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

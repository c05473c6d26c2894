#pragma once

#include <QDialog>

// A dialog with no keyboard shortcuts of its own: Esc does not close it and Enter presses only
// the button that has the focus. It closes only through its own buttons or the title bar's
// close box, and it does not stay minimised.
// A modal dialog offers no minimise button, yet some window managers (openbox among them)
// minimise any dialog on request, and the calculator would then wait for a window nobody can
// see. Called from a dialog's changeEvent, this brings it straight back.
void comeBackIfMinimised(QWidget &dialog, const QEvent &event);

class PlainDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#pragma once

#include <QDialog>

// A dialog with no keyboard shortcuts of its own: Esc does not close it and Enter presses only
// the button that has the focus. It closes only through its own buttons or the title bar's
// close box, and it does not stay minimised.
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

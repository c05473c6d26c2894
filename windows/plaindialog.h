#pragma once

#include <QDialog>

// A dialog with no keyboard shortcuts of its own: Esc does not close it and Enter presses no
// button. It closes only through its own buttons or the title bar's close box.
class PlainDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

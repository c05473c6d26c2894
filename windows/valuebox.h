#pragma once

#include <QLineEdit>

// A text box that reports every mouse press, after its own handling of the press has placed
// the caret, so that the handler can still change the selection.
class ValueBox : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLineEdit::mousePressEvent(event);
        emit mouseDown();
    }
};

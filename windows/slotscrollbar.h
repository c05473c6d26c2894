#pragma once

#include <QScrollBar>

// A horizontal scroll bar on which Left goes one step down and Right one step up. Qt's own
// scroll bars invert their keys (Right steps down), as suits a view being scrolled, not a
// number being chosen.
class SlotScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit SlotScrollBar(QWidget *parent = nullptr) : QScrollBar(Qt::Horizontal, parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/*
 * Handles plain Left and Right itself and leaves other keys to QScrollBar.
 */
#include "windows/slotscrollbar.h"

#include <QKeyEvent>

void SlotScrollBar::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the keypad, and on macOS all arrows, carry KeypadModifier, so it is not counted.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        triggerAction(SliderSingleStepSub);
        event->accept();
        break;
    case Qt::Key_Right:
        triggerAction(SliderSingleStepAdd);
        event->accept();
        break;
    default:
        QScrollBar::keyPressEvent(event);
    }
}

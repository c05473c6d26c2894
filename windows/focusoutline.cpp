/*
 * Draws a focus frame with a separate widget that is a sibling of the control and sits just behind
 * it. As an event filter on the control, it shows itself on focus in, hides on focus out or when
 * the control hides, and follows moves and resizes while visible.
 */
#include "windows/focusoutline.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kMargin = 2;

class FocusOutline : public QWidget
{
public:
    // The control's parent owns the outline, and both share its coordinates.
    explicit FocusOutline(QWidget *control) : QWidget(control->parentWidget()), m_control(control)
    {
        setObjectName(control->objectName() + QStringLiteral("Outline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control) {
            if (event->type() == QEvent::FocusIn)
                showAround();
            else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
                hide();
            else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                     isVisible())
                showAround();
        }
        // Returning false lets the control handle the event as usual.
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(kMargin);
        painter.setPen(pen);
        // The 2-pixel pen straddles the rectangle's edge, so a 1-pixel inset keeps the whole
        // stroke inside the widget.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    void showAround()
    {
        // A 100 by 20 control at (10, 10) gets a 104 by 24 outline at (8, 8).
        setGeometry(m_control->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
        show();
        lower(); // behind the control, so only the margin shows
    }

    QWidget *m_control;
};

} // namespace

void outlineWhileFocused(QWidget *control)
{
    // Without a parent the outline would become a window of its own.
    if (control->parentWidget())
        new FocusOutline(control);
}

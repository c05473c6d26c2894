#pragma once

#include "modalwatch.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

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

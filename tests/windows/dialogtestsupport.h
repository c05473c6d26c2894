#pragma once

#include "modalwatch.h"

#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

// Twips in pixels: 15 twips a pixel, to the nearest pixel (1850 twips are 123 pixels, 1860
// are 124).
inline int twipsPixels(int twips)
{
    return qRound(twips / 15.0);
}

inline QSize twipsSize(int width, int height)
{
    return QSize(twipsPixels(width), twipsPixels(height));
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(QPoint(twipsPixels(left), twipsPixels(top)), twipsSize(width, height));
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

/*
 * Paints the main window's icon and cursor at run time, both through one calculator routine that
 * works on a 16-unit grid and can be placed and scaled.
 */
#include "windows/windowimages.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

const QColor kBody(52, 73, 104);
const QColor kDisplay(196, 228, 190);
const QColor kKey(240, 240, 240);

// Body, display strip and a 3 x 3 block of keys, scaled to fill a square of side `side` at
// `origin`. Designed on a 16-pixel grid.
void drawCalculator(QPainter &painter, QPoint origin, int side)
{
    // Save and restore keep the shift, scale, pen and brush from leaking into the caller's later
    // drawing.
    painter.save();
    painter.translate(origin);
    painter.scale(side / 16.0, side / 16.0);
    painter.setPen(Qt::black);
    painter.setBrush(kBody);
    painter.drawRect(QRect(2, 0, 11, 15));
    painter.fillRect(QRect(4, 2, 8, 3), kDisplay);
    // Keys are 2 units wide with a gap of 1, so columns start at 4, 7 and 10 and rows at 7, 10 and
    // 13.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.fillRect(QRect(4 + column * 3, 7 + row * 3, 2, 2), kKey);
    }
    painter.restore();
}

QPixmap transparentPixmap(int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon mainWindowIcon()
{
    QPixmap pixmap = transparentPixmap(16);
    QPainter painter(&pixmap);
    drawCalculator(painter, QPoint(0, 0), 16);
    // Painting must end before the pixmap is handed on.
    painter.end();
    return QIcon(pixmap);
}

QCursor mainWindowCursor()
{
    QPixmap pixmap = transparentPixmap(32);
    QPainter painter(&pixmap);
    const QPolygon arrow({{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {12, 11}});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    // From 14 the calculator's square reaches 30, inside the 32 pixels.
    drawCalculator(painter, QPoint(14, 14), 16);
    painter.end();
    return QCursor(pixmap, 0, 0);
}

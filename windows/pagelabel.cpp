/*
 * Measures and paints CR LF separated text with one QTextLayout per line. Both textHeight and
 * paintEvent go through layOut, so the measured height matches the painted one, provided the
 * caller passes the label's font and the width of its contentsRect. No layout is kept between
 * paints.
 */
#include "windows/pagelabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// "a\r\nb\r\n" splits into a, b and an empty string, which is dropped to leave two lines. An empty
// text leaves none, so its height is 0.
QStringList displayLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The CR LF after the last line ends that line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

using Layouts = std::vector<std::unique_ptr<QTextLayout>>;

// Lays the lines out one below the other; returns the total height.
qreal layOut(const QString &text, const QFont &font, qreal width, Layouts &layouts)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal emptyLineHeight = QFontMetricsF(font).height();
    qreal top = 0;
    for (const QString &line : displayLines(text)) {
        auto layout = std::make_unique<QTextLayout>(line, font);
        layout->setTextOption(option);
        layout->beginLayout();
        const qreal lineTop = top;
        for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
            // The width decides how much text the row takes, so it is set before the height is
            // read and the next row created.
            row.setLineWidth(width);
            row.setPosition(QPointF(0, top));
            top += row.height();
        }
        layout->endLayout();
        if (top == lineTop)
            top += emptyLineHeight;
        layouts.push_back(std::move(layout));
    }
    return top;
}

} // namespace

int PageLabel::textHeight(const QString &text, const QFont &font, int width)
{
    Layouts layouts;
    // Rounded up, so that a part of a pixel does not cut the last row.
    return int(std::ceil(layOut(text, font, width, layouts)));
}

void PageLabel::paintEvent(QPaintEvent *)
{
    Layouts layouts;
    const QRect area = contentsRect();
    layOut(text(), font(), area.width(), layouts);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setClipRect(area);
    for (const auto &layout : layouts)
        layout->draw(&painter, area.topLeft());
}

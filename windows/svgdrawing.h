#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class QPaintEngine;

namespace svgdrawing {

class Engine;

// A paint device that keeps what a QPainter draws on it as an SVG 1.1 drawing: paths, lines,
// polygons and text as vectors, pictures as embedded PNG, each clipped as the painter clipped
// it. The plot window paints its exports through it on every system alike, as it paints its PNG
// exports, so that the two show the same.
class Drawing : public QPaintDevice
{
public:
    // size in pixels at 96 dots per inch; title names the drawing.
    Drawing(QSize size, const QString &title);
    ~Drawing() override;
    Drawing(const Drawing &) = delete;
    Drawing &operator=(const Drawing &) = delete;

    QPaintEngine *paintEngine() const override;
    // The drawing's text, whole once the painter on it has ended.
    QByteArray bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};

} // namespace svgdrawing

#pragma once

#include <QByteArray>
#include <QString>

class PlotChart;
class QWidget;

// The plot window's exports: the bytes are made in memory first and then put in place
// whole, so an existing file is either kept or replaced, never left half written. The images
// are white, with the formula as their title above the chart.
namespace plotexport {

QByteArray pngOf(QWidget &view, const QString &title);
// Each piece of the curve is one path of the drawing.
QByteArray svgOf(QWidget &view, PlotChart &chart, const QString &title);

// path with .extension added when its name has no extension of its own.
QString withExtension(const QString &path, const QString &extension);

// Writes bytes to path the safe way; false with why in reason.
bool writeFile(const QString &path, const QByteArray &bytes, QString &reason);

} // namespace plotexport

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

// Says why an export was not saved. The reason may hold the path the user chose, so it is
// shown as plain text.
void warnNotSaved(QWidget *parent, const QString &text);

// Writes bytes to path the safe way; false with why in reason.
bool writeFile(const QString &path, const QByteArray &bytes, QString &reason);

// A CSV field, quoted where the text holds a comma, a quote or a line break.
QByteArray csvField(const QByteArray &text);

// Asks where to save a CSV file (suggested: name), adds the extension when the name has none
// and writes bytes there; a box says why when it could not. what names it in that box.
void saveCsvAsked(QWidget *parent, const QString &title, const QString &name, const QString &what,
                  const QByteArray &bytes);

} // namespace plotexport

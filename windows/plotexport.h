#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class PlotChart;
class QWidget;

// The plot window's exports: the bytes are made in memory first and then put in place
// whole, so an existing file is either kept or replaced, never left half written. The images
// are white, with the formulas as their title above the chart, and are painted alike, by the
// chart's own drawing: what the PNG shows, the SVG and the PDF show too, clipped as on screen.
namespace plotexport {

QByteArray pngOf(PlotChart &chart, const QString &title);
// Each piece of a curve is one line of the drawing.
QByteArray svgOf(PlotChart &chart, const QString &title);
QByteArray pdfOf(PlotChart &chart, const QString &title);

// path with .extension added when its name has no extension of its own.
QString withExtension(const QString &path, const QString &extension);

// Says why an export was not saved. The reason may hold the path the user chose, so it is
// shown as plain text.
void warnNotSaved(QWidget *parent, const QString &text);

// Writes bytes to path the safe way; false with why in reason.
bool writeFile(const QString &path, const QByteArray &bytes, QString &reason);

// A CSV field, quoted where the text holds a comma, a quote or a line break.
QByteArray csvField(const QByteArray &text);

// Writes an export to path; false with why in reason.
using Writer = std::function<bool(const QString &path, QString &reason)>;

// Asks where to save a file (suggested: name, listing filter's files), adds name's extension
// when the chosen name has none and lets write put the file there; a box says why when it
// could not. what names the export in that box.
void saveAsked(QWidget *parent, const QString &title, const QString &name, const QString &filter,
               const QString &what, const Writer &write);

// saveAsked for a CSV file holding bytes.
void saveCsvAsked(QWidget *parent, const QString &title, const QString &name, const QString &what,
                  const QByteArray &bytes);

} // namespace plotexport

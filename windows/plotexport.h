#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// The plot window's exports: the bytes are made in memory first and then put in place
// whole, so an existing file is either kept or replaced, never left half written.
namespace plotexport {

QByteArray pngOf(QWidget &widget);
QByteArray svgOf(QWidget &widget, const QString &title);

// Writes bytes to path the safe way; false with why in reason.
bool writeFile(const QString &path, const QByteArray &bytes, QString &reason);

} // namespace plotexport

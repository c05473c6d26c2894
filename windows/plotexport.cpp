#include "windows/plotexport.h"

#include "formulas/filereplacement.h"

#include <QBuffer>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QWidget>

#include <filesystem>

namespace plotexport {

QByteArray pngOf(QWidget &widget)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    widget.grab().save(&buffer, "PNG");
    return bytes;
}

QByteArray svgOf(QWidget &widget, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(widget.size());
    generator.setViewBox(QRect(QPoint(0, 0), widget.size()));
    generator.setTitle(title);
    QPainter painter(&generator);
    widget.render(&painter);
    painter.end();
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString &reason)
{
    std::string why;
    const std::filesystem::path file(path.toStdU16String());
    std::unique_ptr<formulas::FileReplacement> replacement =
        formulas::FileReplacement::begin(file, why);
    const bool written =
        replacement && replacement->replace(std::string_view(bytes.data(), bytes.size()), why);
    reason = QString::fromStdString(why);
    return written;
}

} // namespace plotexport

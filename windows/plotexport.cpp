/*
 * Turns a plot chart into PNG, SVG or PDF bytes and saves such bytes, or CSV text, to a file the
 * user picks. The three image makers share one painting routine and differ only in the device they
 * give it and how they scale it. For saving, a dialog gives the path, a missing extension is
 * added, and a writer callback puts the file in place or fills in a reason. That reason ends up in
 * a warning box.
 */
#include "windows/plotexport.h"

#include "engine/reporter.h"
#include "files/filereplacement.h"
#include "windows/plotchart.h"

#include "windows/svgdrawing.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QWidget>

#include <filesystem>

namespace plotexport {

namespace {

constexpr int kTitleMargin = 8;
// A point is 1/72 inch and a pixel is taken as 1/96 inch, so a chart 800 pixels wide gives a page
// 600 points wide.
constexpr double kPointsPerPixel = 72.0 / 96.0;

int titleHeight(const QWidget &chart)
{
    // The margin counts twice, above and below the text: a font 16 pixels high gives a strip of
    // 32.
    return chart.fontMetrics().height() + 2 * kTitleMargin;
}

QSize imageSize(const QWidget &chart)
{
    return chart.size() + QSize(0, titleHeight(chart));
}

// White, the title centred on top, the chart below it as the chart draws itself, alike on every
// device: the chart places its lines on the pixels as on screen, so that an SVG or a PDF seen at
// its own size looks as sharp as the PNG.
void paintTitled(QCPPainter &painter, PlotChart &chart, const QString &title)
{
    const QSize size = imageSize(chart);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(chart.font());
    // drawText takes the title as plain text, markup and all.
    painter.drawText(QRect(0, 0, size.width(), titleHeight(chart)), Qt::AlignCenter, title);
    // The shift below the title strip holds for the chart alone; restore() hands the painter back
    // unshifted.
    painter.save();
    painter.translate(0, titleHeight(chart));
    chart.toPainter(&painter, chart.width(), chart.height());
    painter.restore();
}

} // namespace

QByteArray pngOf(PlotChart &chart, const QString &title)
{
    const qreal ratio = chart.devicePixelRatioF();
    // The image has device pixels while painting stays in the chart's own units: at a ratio of
    // 1.5, an area of 600 by 400 becomes 900 by 600 pixels. Without setDevicePixelRatio the
    // drawing would fill only part of the image.
    QImage image(imageSize(chart) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QCPPainter painter(&image);
    paintTitled(painter, chart, title);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgOf(PlotChart &chart, const QString &title)
{
    svgdrawing::Drawing drawing(imageSize(chart), title);
    QCPPainter painter(&drawing);
    paintTitled(painter, chart, title);
    painter.end();
    return drawing.bytes();
}

QByteArray pdfOf(PlotChart &chart, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane"));
    // At 96 dots per inch one painter unit is one chart pixel, which matches the page size worked
    // out with kPointsPerPixel.
    writer.setResolution(96);
    const QSize size = imageSize(chart);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * kPointsPerPixel, QPageSize::Point,
                                               QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QCPPainter painter(&writer);
    paintTitled(painter, chart, title);
    // Ending the painter completes the PDF in the buffer, so bytes may be returned only after it.
    painter.end();
    return bytes;
}

QByteArray csvField(const QByteArray &text)
{
    QByteArray field = text;
    // Inner quotes are doubled before the outer ones go on: a,"b" becomes "a,""b""".
    if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r'))
        field = '"' + field.replace('"', "\"\"") + '"';
    return field;
}

void saveAsked(QWidget *parent, const QString &title, const QString &name, const QString &filter,
               const QString &what, const Writer &write)
{
    QString path = QFileDialog::getSaveFileName(parent, title, name, filter);
    if (path.isEmpty())
        return;
    // With points.csv suggested, a chosen "list" becomes "list.csv", while "list.txt" stays as
    // typed.
    path = withExtension(path, QFileInfo(name).suffix());
    QString reason;
    if (!write(path, reason))
        warnNotSaved(parent, QStringLiteral("%1 was not saved: ").arg(what) + reason);
}

void saveCsvAsked(QWidget *parent, const QString &title, const QString &name, const QString &what,
                  const QByteArray &bytes)
{
    saveAsked(
        parent, title, name, QStringLiteral("CSV files (*.csv)"), what,
        [&bytes](const QString &path, QString &reason) { return writeFile(path, bytes, reason); });
}

void warnNotSaved(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(engine::kMessageTitle), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString withExtension(const QString &path, const QString &extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString &reason)
{
    std::string why;
    const std::filesystem::path file(path.toStdU16String());
    std::unique_ptr<formulas::FileReplacement> replacement =
        formulas::FileReplacement::begin(file, why);
    // When begin gives no replacement, the && skips the write and why goes to the caller as begin
    // left it.
    const bool written =
        replacement && replacement->replace(std::string_view(bytes.data(), bytes.size()), why);
    reason = QString::fromStdString(why);
    return written;
}

} // namespace plotexport

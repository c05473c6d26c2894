#include "windows/plotexport.h"

#include "engine/reporter.h"
#include "files/filereplacement.h"
#include "windows/plotchart.h"

#include <QBuffer>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QWidget>

#include <filesystem>

namespace plotexport {

namespace {

constexpr int kTitleMargin = 8;

int titleHeight(const QWidget &view)
{
    return view.fontMetrics().height() + 2 * kTitleMargin;
}

QSize imageSize(const QWidget &view)
{
    return view.size() + QSize(0, titleHeight(view));
}

// White, the title centred on top, the view below it.
void paintTitled(QPainter &painter, QWidget &view, const QString &title)
{
    const QSize size = imageSize(view);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(view.font());
    // drawText takes the title as plain text, markup and all.
    painter.drawText(QRect(0, 0, size.width(), titleHeight(view)), Qt::AlignCenter, title);
    view.render(&painter, QPoint(0, titleHeight(view)), QRegion(), QWidget::DrawChildren);
}

// The curve's pieces drawn by us, one path each, where the chart would draw many lines.
void paintPieces(QPainter &painter, QChartView &view, PlotChart &chart)
{
    const QPointF offset(0, titleHeight(view));
    auto toView = [&](QPointF chartPosition) {
        return QPointF(view.mapFromScene(chart.mapToScene(chartPosition))) + offset;
    };
    const QRectF area = chart.plotArea();
    painter.save();
    painter.setClipRect(QRectF(toView(area.topLeft()), toView(area.bottomRight())));
    painter.setRenderHint(QPainter::Antialiasing);
    for (QAbstractSeries *series : chart.curveSeries()) {
        auto *line = qobject_cast<QLineSeries *>(series);
        if (!line || line->count() < 2)
            continue;
        QPainterPath path;
        for (qsizetype i = 0; i < line->count(); ++i) {
            const QPointF at = toView(chart.positionOf(line->at(i)));
            i == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        painter.setPen(line->pen());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

} // namespace

QByteArray pngOf(QWidget &view, const QString &title)
{
    const qreal ratio = view.devicePixelRatioF();
    QImage image(imageSize(view) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintTitled(painter, view, title);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgOf(QWidget &view, PlotChart &chart, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(imageSize(view));
    generator.setViewBox(QRect(QPoint(0, 0), imageSize(view)));
    generator.setTitle(title);
    QPainter painter(&generator);
    const QList<QAbstractSeries *> series = chart.curveSeries();
    QList<QAbstractSeries *> hidden;
    for (QAbstractSeries *one : series)
        if (qobject_cast<QLineSeries *>(one) && one->isVisible()) {
            one->hide();
            hidden.append(one);
        }
    paintTitled(painter, view, title);
    for (QAbstractSeries *one : hidden)
        one->show();
    if (auto *chartView = qobject_cast<QChartView *>(&view))
        paintPieces(painter, *chartView, chart);
    painter.end();
    return bytes;
}

QByteArray csvField(const QByteArray &text)
{
    QByteArray field = text;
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
    const bool written =
        replacement && replacement->replace(std::string_view(bytes.data(), bytes.size()), why);
    reason = QString::fromStdString(why);
    return written;
}

} // namespace plotexport

#include "windows/frmplot.h"

#include "windows/accessiblenames.h"
#include "windows/dialogtools.h"
#include "windows/helpkey.h"
#include "windows/plaindialog.h"
#include "windows/plotboxes.h"
#include "windows/plotexport.h"
#include "windows/plottable.h"
#include "windows/plotthinning.h"
#include "windows/plotview.h"

#include <QChart>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

using plotboxes::numberBox;
using plotboxes::numberIn;
using plotboxes::numberText;

namespace {

// Moving the view redraws at once; the curve is sampled afresh for the new range once the
// user pauses.
constexpr int kResamplePauseMs = 150;
constexpr int kRowsFallback = 400;
// At least one sample a pixel column, and never fewer than this many columns.
constexpr int kLeastColumns = 1000;

QList<QPointF> pointsOf(const calculator::CurvePiece &piece)
{
    QList<QPointF> points;
    points.reserve(qsizetype(piece.size()));
    for (const calculator::CurvePoint &point : piece)
        points.append({point.x, point.y});
    return points;
}

} // namespace

FrmPlot::FrmPlot(calculator::Calculator &calculator, const std::string &formula,
                 const calculator::Variables &values, int slot, QWidget *parent)
    : QDialog(parent), m_formula(formula), m_evaluator(calculator, formula, values[1], values[2])
{
    setObjectName(QStringLiteral("FrmPlot"));
    setWindowTitle(QStringLiteral("Plot #") + QString::number(slot));
    setModal(true);
    resize(760, 560);
    installHelpKey(*this);
    m_table = new PlotTable(m_evaluator, this);
    m_tabs = new QTabWidget(this);
    m_tabs->setAccessibleName(QStringLiteral("Plot and table"));
    m_tabs->addTab(createPlotPage(), QStringLiteral("&Plot"));
    m_tabs->addTab(m_table, QStringLiteral("&Table"));
    m_close = dialogs::makeButton(this, QStringLiteral("Close"), QStringLiteral("&Close"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    accessible::nameAfterCaptions(*this);
    draw();
    m_table->fill();
}

QWidget *FrmPlot::createRangeRow()
{
    auto *row = new QWidget(this);
    m_from = numberBox(row, QStringLiteral("From"), QStringLiteral("-10"));
    m_to = numberBox(row, QStringLiteral("To"), QStringLiteral("10"));
    m_low = numberBox(row, QStringLiteral("Lowest value"), QString());
    m_high = numberBox(row, QStringLiteral("Highest value"), QString());
    m_draw = dialogs::makeButton(row, QStringLiteral("Draw"), QStringLiteral("&Draw"));
    m_reset = dialogs::makeButton(row, QStringLiteral("Reset"), QStringLiteral("&Reset"));
    m_png = dialogs::makeButton(row, QStringLiteral("ExportPng"), QStringLiteral("Export P&NG..."));
    m_svg = dialogs::makeButton(row, QStringLiteral("ExportSvg"), QStringLiteral("Export S&VG..."));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plotboxes::captionFor(row, QStringLiteral("X &from:"), m_from));
    layout->addWidget(m_from);
    layout->addWidget(plotboxes::captionFor(row, QStringLiteral("t&o:"), m_to));
    layout->addWidget(m_to);
    layout->addWidget(plotboxes::captionFor(row, QStringLiteral("&Values from:"), m_low));
    layout->addWidget(m_low);
    layout->addWidget(plotboxes::captionFor(row, QStringLiteral("to:"), m_high));
    layout->addWidget(m_high);
    layout->addWidget(m_draw);
    layout->addWidget(m_reset);
    layout->addStretch();
    layout->addWidget(m_png);
    layout->addWidget(m_svg);
    for (QLineEdit *box : {m_from, m_to, m_low, m_high})
        connect(box, &QLineEdit::returnPressed, this, &FrmPlot::draw);
    connect(m_draw, &QPushButton::clicked, this, &FrmPlot::draw);
    connect(m_reset, &QPushButton::clicked, this, &FrmPlot::resetView);
    connect(m_png, &QPushButton::clicked, this, [this] { exportAsked(false); });
    connect(m_svg, &QPushButton::clicked, this, [this] { exportAsked(true); });
    return row;
}

QWidget *FrmPlot::createPlotPage()
{
    auto *page = new QWidget(this);
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_axisX = new QValueAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    m_axisX->setTitleText(QStringLiteral("X"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_view = new PlotView(m_chart, page);
    m_view->setObjectName(QStringLiteral("Chart"));
    m_view->setAccessibleName(QStringLiteral("Plot"));
    m_view->setAccessibleDescription(
        QStringLiteral("Wheel or + and - zoom, dragging or the arrow keys move the view"));
    m_summary = new QLabel(page);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_readout = new QLabel(page);
    m_readout->setObjectName(QStringLiteral("Readout"));
    m_resample = new QTimer(this);
    m_resample->setSingleShot(true);
    m_resample->setInterval(kResamplePauseMs);
    connect(m_resample, &QTimer::timeout, this, &FrmPlot::resampleShown);
    connect(m_view, &PlotView::viewMoved, m_resample, qOverload<>(&QTimer::start));
    connect(m_view, &PlotView::pointerMoved, this, &FrmPlot::showPointer);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(createRangeRow());
    layout->addWidget(m_view, 1);
    layout->addWidget(m_summary);
    layout->addWidget(m_readout);
    return page;
}

QString FrmPlot::summary() const
{
    return m_summary->text();
}

void FrmPlot::draw()
{
    const std::optional<double> from = numberIn(*m_from), to = numberIn(*m_to);
    if (!from || !to || !(*to > *from)) {
        m_summary->setText(QStringLiteral("X from and to must be numbers, from below to."));
        return;
    }
    const std::optional<double> low = numberIn(*m_low), high = numberIn(*m_high);
    std::optional<calculator::ValueRange> values;
    if (low && high && *high > *low)
        values = calculator::ValueRange{*low, *high};
    sample(*from, *to, values);
    m_drawnFrom = *from;
    m_drawnTo = *to;
    m_drawnValues = values.value_or(m_curve.autoRange);
    m_low->setPlaceholderText(numberText(m_curve.autoRange.low));
    m_high->setPlaceholderText(numberText(m_curve.autoRange.high));
    showDrawnRange();
}

void FrmPlot::resetView()
{
    if (m_sampledFrom != m_drawnFrom || m_sampledTo != m_drawnTo)
        sample(m_drawnFrom, m_drawnTo, m_drawnValues);
    showDrawnRange();
}

void FrmPlot::showDrawnRange()
{
    m_resample->stop();
    m_axisX->setRange(m_drawnFrom, m_drawnTo);
    m_axisY->setRange(m_drawnValues.low, m_drawnValues.high);
}

void FrmPlot::sample(double from, double to, std::optional<calculator::ValueRange> values)
{
    calculator::CurveRequest request;
    request.from = from;
    request.to = to;
    const QRectF area = m_chart->plotArea();
    request.columns = std::max(kLeastColumns, int(area.width()));
    request.rows = area.height() > 0 ? int(area.height()) : kRowsFallback;
    request.valueRange = values;
    m_curve = calculator::sampleCurve(m_evaluator, request);
    m_sampledFrom = from;
    m_sampledTo = to;
    showCurve();
}

void FrmPlot::showCurve()
{
    m_chart->removeAllSeries();
    const QPen pen(QColor(0, 70, 160), 1.5);
    // Never coarser than the sampling's columns: before the window is laid out its plot area
    // has no width yet.
    const int columns = std::max(kLeastColumns, int(m_chart->plotArea().width()));
    auto *dots = new QScatterSeries;
    dots->setMarkerSize(4);
    dots->setColor(pen.color());
    dots->setBorderColor(pen.color());
    for (const calculator::CurvePiece &piece : m_curve.pieces) {
        if (piece.size() == 1) {
            dots->append(piece.front().x, piece.front().y);
            continue;
        }
        auto *line = new QLineSeries;
        line->setPen(pen);
        line->replace(thinnedForColumns(pointsOf(piece), m_sampledFrom, m_sampledTo, columns));
        m_chart->addSeries(line);
        line->attachAxis(m_axisX);
        line->attachAxis(m_axisY);
    }
    m_chart->addSeries(dots);
    dots->attachAxis(m_axisX);
    dots->attachAxis(m_axisY);
    m_summary->setText(QString::fromStdString(calculator::curveSummary(m_curve)));
}

// The user moved the view: sample what is shown now, keeping the view where it is.
void FrmPlot::resampleShown()
{
    const double from = m_axisX->min(), to = m_axisX->max();
    const double low = m_axisY->min(), high = m_axisY->max();
    sample(from, to, calculator::ValueRange{low, high});
    m_axisX->setRange(from, to);
    m_axisY->setRange(low, high);
}

void FrmPlot::showPointer(QPointF value)
{
    const calculator::PointValue point = m_evaluator.at(value.x());
    const QString answer =
        point.value ? QString::fromStdString(point.answer) : QStringLiteral("no answer");
    m_readout->setText(QStringLiteral("X = %1   value = %2   answer at X: %3")
                           .arg(numberText(value.x()), numberText(value.y()), answer));
}

bool FrmPlot::exportPng(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::pngOf(*m_view), reason);
}

bool FrmPlot::exportSvg(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::svgOf(*m_view, windowTitle()), reason);
}

void FrmPlot::exportAsked(bool svg)
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export plot"),
        svg ? QStringLiteral("plot.svg") : QStringLiteral("plot.png"),
        svg ? QStringLiteral("SVG images (*.svg)") : QStringLiteral("PNG images (*.png)"));
    if (path.isEmpty())
        return;
    QString reason;
    if (!(svg ? exportSvg(path, reason) : exportPng(path, reason)))
        QMessageBox::warning(this, QStringLiteral("Quorvane"),
                             QStringLiteral("The plot was not saved: ") + reason);
}

void FrmPlot::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    comeBackIfMinimised(*this, *event);
}

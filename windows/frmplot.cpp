#include "windows/frmplot.h"

#include "calculator/decimalgrid.h"
#include "engine/numbertext.h"
#include "windows/accessiblenames.h"
#include "windows/dialogtools.h"
#include "windows/focusoutline.h"
#include "windows/helpkey.h"
#include "windows/plaindialog.h"
#include "windows/plotaxes.h"
#include "windows/plotboxes.h"
#include "windows/plotbusy.h"
#include "windows/plotchart.h"
#include "windows/plotexport.h"
#include "windows/plotformuladialog.h"
#include "windows/plotpointstab.h"
#include "windows/plottable.h"
#include "windows/plotview.h"

#include <QCategoryAxis>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <functional>

using plotboxes::numberBox;
using plotboxes::numberIn;
using plotboxes::numberText;
using plotboxes::showText;

namespace {

// Moving the view redraws at once; the curve is sampled afresh for the new range once the
// user pauses.
constexpr int kResamplePauseMs = 150;
constexpr int kRowsFallback = 400;
const QSize kOpeningSize(760, 560);
// How near a click must come to a mark to choose it, in pixels.
constexpr double kMarkReach = 8;

// The text of a range end as its box shows it after a zoom or pan: no more digits than a
// pixel of the view tells apart.
QString shownEnd(double value, double pixel)
{
    const plotaxes::DecimalStep step = plotaxes::pixelStep(pixel);
    return plotaxes::decimalText(plotaxes::roundedTo(value, step), step);
}

// Each formula's curve, each sampled on a thread of its own; the progress told is the sum of
// theirs.
std::vector<calculator::Curve> sampleEach(const std::vector<plotjobs::FormulaSetup> &setups,
                                          const calculator::CurveRequest &request,
                                          plotjobs::Progress &progress)
{
    std::vector<calculator::Curve> curves(setups.size());
    std::vector<std::atomic<std::size_t>> done(setups.size()), total(setups.size());
    std::vector<std::function<void()>> tasks;
    for (std::size_t i = 0; i < setups.size(); ++i)
        tasks.push_back([&, i] {
            plotjobs::JobCalculator calculator(setups[i]);
            calculator::CurveRequest own = request;
            own.cancel = &progress.cancel;
            own.progress = [&, i](std::size_t doneNow, std::size_t totalNow) {
                done[i] = doneNow;
                total[i] = totalNow;
                std::size_t allDone = 0, allTotal = 0;
                for (std::size_t k = 0; k < setups.size(); ++k) {
                    allDone += done[k];
                    allTotal += total[k];
                }
                progress.tell(allDone, allTotal);
            };
            curves[i] = calculator::sampleCurve(calculator.evaluator(), own);
        });
    plotjobs::runTogether(tasks);
    return curves;
}

} // namespace

FrmPlot::FrmPlot(calculator::Calculator &calculator, const std::string &formula,
                 const calculator::Variables &values, int slot, QWidget *parent, PlotMemory *memory)
    : QDialog(parent), m_formula(formula), m_slot(slot),
      m_setup(plotjobs::FormulaSetup::of(calculator, formula, values)), m_setups{m_setup},
      m_memory(memory)
{
    setObjectName(QStringLiteral("FrmPlot"));
    setWindowTitle(QStringLiteral("Plot #") + QString::number(slot));
    setModal(true);
    installHelpKey(*this);
    m_sampling = new plotjobs::JobRunner(this);
    m_tracing = new plotjobs::JobRunner(this);
    m_pointsJob = new plotjobs::JobRunner(this);
    m_table = new PlotTable(m_setup, this);
    m_points = new PlotPointsTab(this);
    m_points->setFormulas({QString::fromStdString(formula)});
    connect(m_points, &PlotPointsTab::pointChosen, this, &FrmPlot::tracePoint);
    // A double click shows the chosen point on the plot.
    connect(&m_points->list(), &QTableWidget::cellDoubleClicked, this,
            [this] { m_tabs->setCurrentIndex(0); });
    m_tabs = new QTabWidget(this);
    m_tabs->setAccessibleName(QStringLiteral("Plot and table"));
    m_tabs->addTab(createPlotPage(), QStringLiteral("&Plot"));
    m_tabs->addTab(m_table, QStringLiteral("T&able"));
    m_tabs->addTab(m_points, QStringLiteral("Points"));
    m_close = dialogs::makeButton(this, QStringLiteral("Close"), QStringLiteral("&Close"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    m_addFormula = dialogs::makeButton(this, QStringLiteral("AddFormula"),
                                       QStringLiteral("Add form&ula\u2026"));
    connect(m_addFormula, &QPushButton::clicked, this, &FrmPlot::addFormulaAsked);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_tabs->currentWidget() == m_table)
            m_table->fillIfStale();
    });
    // On a screen narrower or lower than the tabs need, the window still fits: the tabs scroll.
    auto *tabsArea = new QScrollArea(this);
    tabsArea->setWidget(m_tabs);
    tabsArea->setWidgetResizable(true);
    tabsArea->setFrameShape(QFrame::NoFrame);
    tabsArea->setAccessibleName(QStringLiteral("Plot and table area"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabsArea);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_addFormula);
    bottom->addStretch();
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    accessible::nameAfterCaptions(*this);
    restoreRanges();
    fitScreen();
    m_view->setFocus();
    draw();
    m_table->fill();
}

FrmPlot::~FrmPlot()
{
    keepRanges();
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
    m_svg = dialogs::makeButton(row, QStringLiteral("ExportSvg"), QStringLiteral("Export SV&G..."));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plotboxes::captionFor(row, QStringLiteral("X &from:"), m_from));
    layout->addWidget(m_from);
    layout->addWidget(plotboxes::captionFor(row, QStringLiteral("&to:"), m_to));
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
    m_chart = new PlotChart;
    m_chart->setValueTitle(QString::fromStdString(m_formula));
    m_chart->setCurveName(0, QString::fromStdString(m_formula));
    m_view = new PlotView(m_chart, page);
    m_view->setObjectName(QStringLiteral("Chart"));
    m_view->setBackgroundBrush(Qt::white);
    m_view->setAccessibleName(QStringLiteral("Plot"));
    m_view->setAccessibleDescription(
        QStringLiteral("Wheel or + and - zoom, dragging or the arrow keys move the view, "
                       "Shift with Left or Right moves the readout along the curve"));
    m_summary = plotboxes::messageLabel(page, QStringLiteral("Summary"));
    m_readout = plotboxes::messageLabel(page, QStringLiteral("Readout"));
    m_busy = new BusyRow(*m_sampling, QStringLiteral("Busy"), page);
    m_resample = new QTimer(this);
    m_resample->setSingleShot(true);
    m_resample->setInterval(kResamplePauseMs);
    connect(m_resample, &QTimer::timeout, this, &FrmPlot::resampleShown);
    connect(m_view, &PlotView::viewMoved, this, &FrmPlot::viewMoved);
    connect(m_view, &PlotView::pointerMoved, this, &FrmPlot::pointerAt);
    connect(m_view, &PlotView::pointerLeft, this, &FrmPlot::clearTrace);
    connect(m_view, &PlotView::traceStepped, this, &FrmPlot::stepTrace);
    connect(m_view, &PlotView::clicked, this, &FrmPlot::markClicked);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(createRangeRow());
    layout->addWidget(m_view, 1);
    layout->addWidget(m_busy);
    layout->addWidget(m_summary);
    layout->addWidget(m_readout);
    outlineWhileFocused(m_view);
    return page;
}

void FrmPlot::restoreRanges()
{
    if (!m_memory || !m_memory->count(m_slot))
        return;
    const PlotRanges &kept = m_memory->at(m_slot);
    showText(*m_from, kept.from);
    showText(*m_to, kept.to);
    showText(*m_low, kept.low);
    showText(*m_high, kept.high);
    m_table->restoreRanges(kept);
}

void FrmPlot::keepRanges()
{
    if (!m_memory)
        return;
    PlotRanges &kept = (*m_memory)[m_slot];
    kept.from = m_from->text();
    kept.to = m_to->text();
    kept.low = m_low->text();
    kept.high = m_high->text();
    m_table->keepRanges(kept);
}

// Never larger than the screen's free area, however long a message.
void FrmPlot::fitScreen()
{
    const QScreen *shown = screen();
    if (!shown)
        return;
    const QSize room = shown->availableSize();
    setMaximumSize(room);
    resize(kOpeningSize.boundedTo(room));
}

void FrmPlot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once shown, the frame's size is known: the whole window keeps within the screen.
    const QScreen *shown = screen();
    if (!shown)
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    setMaximumSize(shown->availableSize() - frame);
}

QString FrmPlot::summary() const
{
    return m_summary->text();
}

QString FrmPlot::readout() const
{
    return m_readout->text();
}

void FrmPlot::draw()
{
    const std::optional<double> from = numberIn(*m_from), to = numberIn(*m_to);
    if (!from || !to) {
        m_summary->setText(QStringLiteral("X from and to must be numbers, from below to."));
        return;
    }
    if (const std::optional<std::string> problem = calculator::checkPlotRange(
            *from, *to, m_from->text().toStdString(), m_to->text().toStdString())) {
        m_summary->setText(QString::fromStdString(*problem));
        return;
    }
    const std::optional<double> low = numberIn(*m_low), high = numberIn(*m_high);
    std::optional<calculator::ValueRange> values;
    if (low && high) {
        const QString valueProblem = plotboxes::valueRangeProblem(*low, *high, kRowsFallback);
        if (!valueProblem.isEmpty()) {
            m_summary->setText(valueProblem);
            return;
        }
        values = calculator::ValueRange{*low, *high};
    }
    m_drawnFrom = *from;
    m_drawnTo = *to;
    // Before anything is drawn the axes take the range asked for at once, so that a zoom or a
    // pan while the first points are worked out moves from there.
    if (!m_hasCurve)
        m_chart->showRange(*from, *to, m_chart->axisY()->min(), m_chart->axisY()->max());
    sample(*from, *to, values, true);
}

void FrmPlot::resetView()
{
    if (!m_hasCurve)
        return;
    showDrawnRange();
    showText(*m_from, numberText(m_drawnFrom));
    showText(*m_to, numberText(m_drawnTo));
    if (m_sampledFrom != m_drawnFrom || m_sampledTo != m_drawnTo)
        sample(m_drawnFrom, m_drawnTo, m_drawnValues, false);
    else
        m_sampling->drop();
}

// The range last drawn. The boxes are left alone: the user may have typed in them since.
void FrmPlot::showDrawnRange()
{
    m_resample->stop();
    m_chart->showRange(m_drawnFrom, m_drawnTo, m_drawnValues.low, m_drawnValues.high);
    m_table->followRange(m_drawnFrom, m_drawnTo, 0);
    traceColumn();
}

void FrmPlot::cancelWork()
{
    m_resample->stop();
    m_sampling->cancel();
    m_pointsJob->cancel();
    m_table->cancelWork();
}

void FrmPlot::sample(double from, double to, std::optional<calculator::ValueRange> values,
                     bool drawn)
{
    calculator::CurveRequest request;
    request.from = from;
    request.to = to;
    const QRectF area = m_chart->plotArea();
    // At least one sample a pixel column, as many as the chart thins the curve for.
    request.columns = m_chart->columns();
    request.rows = area.height() > 0 ? int(area.height()) : kRowsFallback;
    request.valueRange = values;
    // The points of the range shown before are of no use now; they are found afresh once the
    // new range is sampled.
    m_pointsJob->drop();
    const std::vector<plotjobs::FormulaSetup> setups = m_setups;
    m_sampling->start<std::vector<calculator::Curve>>(
        [setups, request](plotjobs::Progress &progress) {
            return sampleEach(setups, request, progress);
        },
        [this, request, drawn](std::vector<calculator::Curve> curves) {
            curveArrived(std::move(curves), request, drawn);
        });
}

void FrmPlot::curveArrived(std::vector<calculator::Curve> curves,
                           const calculator::CurveRequest &request, bool drawn)
{
    calculator::Curve &curve = curves.front();
    const bool cancelled = std::any_of(curves.begin(), curves.end(),
                                       [](const calculator::Curve &one) { return one.cancelled; });
    if (cancelled)
        m_pointsJob->cancel();
    if (cancelled && m_hasCurve) {
        m_summary->setText(QStringLiteral("Stopped after %1 points; the plot shows what was "
                                          "worked out before.")
                               .arg(curve.evaluations));
        return;
    }
    const bool first = !m_hasCurve;
    m_curve = std::move(curve);
    m_hasCurve = true;
    m_sampledFrom = request.from;
    m_sampledTo = request.to;
    const std::size_t shown = std::min(curves.size(), m_chart->curveCount());
    if (drawn) {
        m_drawnValues = request.valueRange.value_or(m_curve.autoRange);
        m_low->setPlaceholderText(numberText(m_curve.autoRange.low));
        m_high->setPlaceholderText(numberText(m_curve.autoRange.high));
        for (std::size_t i = 0; i < shown; ++i)
            m_chart->setCurve(i == 0 ? m_curve.pieces : curves[i].pieces, i);
        showDrawnRange();
    } else {
        for (std::size_t i = 0; i < shown; ++i)
            m_chart->mergeCurve(i == 0 ? m_curve.pieces : curves[i].pieces, request.from,
                                request.to, i);
        if (first) {
            // The view moved before the first curve came: its answers set the value axis.
            m_drawnValues = m_curve.autoRange;
            m_chart->showRange(request.from, request.to, m_drawnValues.low, m_drawnValues.high);
        }
        m_chart->redrawCurve();
    }
    curves.front() = m_curve;
    // The points a stopped run never reached have no answer for want of work, not of the
    // formula: the tally would mislead.
    const QString summary = cancelled
                                ? QStringLiteral("Stopped after %1 points: only those are drawn.")
                                      .arg(m_curve.evaluations)
                                : summaryOf(curves);
    m_summary->setText(summary);
    m_curveSummary = summary;
    if (!cancelled && curves.size() == m_setups.size())
        findPoints(request);
}

// The first formula's summary as it is with one; each further formula's after its name.
QString FrmPlot::summaryOf(const std::vector<calculator::Curve> &curves) const
{
    QString summary = QString::fromStdString(calculator::curveSummary(curves.front()));
    for (std::size_t i = 1; i < curves.size(); ++i)
        summary += QLatin1Char('\n') + QString::fromStdString(m_setups[i].formula) +
                   QStringLiteral(": ") +
                   QString::fromStdString(calculator::curveSummary(curves[i]));
    return summary;
}

// The points over the range just sampled, found afresh after the curve, as the finder's
// grid is sampled on its own.
void FrmPlot::findPoints(const calculator::CurveRequest &request)
{
    plotpoints::Request asked;
    asked.from = request.from;
    asked.to = request.to;
    asked.columns = request.columns;
    asked.rows = request.rows;
    asked.valueRange = request.valueRange;
    m_points->showWorking();
    const std::vector<plotjobs::FormulaSetup> setups = m_setups;
    m_pointsJob->start<plotpoints::Found>(
        [setups, asked](plotjobs::Progress &progress) {
            return plotpoints::findAll(setups, asked, progress.cancel);
        },
        [this](plotpoints::Found found) { pointsArrived(std::move(found)); });
}

void FrmPlot::pointsArrived(plotpoints::Found found)
{
    if (found.cancelled)
        return m_points->showStopped();
    std::vector<PlotChart::Mark> marks;
    m_markPoints.clear();
    for (std::size_t g = 0; g < found.groups.size(); ++g) {
        const plotpoints::Group &group = found.groups[g];
        for (std::size_t i = 0; i < group.listed.size(); ++i) {
            const calculator::FoundPoint &point = group.listed[i];
            const MarkKind kind = group.other ? MarkKind::Crossing : markKindOf(point.kind);
            // A pole's answer, where it has one, lies far beyond the view: it is marked on
            // the X axis, as a point without an answer is.
            const bool onAxis = !point.hasAnswer || point.kind == calculator::PointKind::Pole;
            const std::optional<double> value =
                onAxis ? std::nullopt : engine::strictRead(point.answer);
            marks.push_back({point.x, value, kind});
            m_markPoints.emplace_back(g, i);
        }
    }
    m_chart->setMarks(std::move(marks));
    m_points->showFound(std::move(found));
    // Said under the plot too, unless the line says something newer since the curve came.
    if (!m_points->notListed().isEmpty() && m_summary->text() == m_curveSummary)
        m_summary->setText(m_curveSummary + QLatin1Char('\n') + m_points->notListed());
}

void FrmPlot::markClicked(QPointF position)
{
    const std::optional<std::size_t> mark = m_chart->markNear(position, kMarkReach);
    if (!mark)
        return;
    const auto [group, index] = m_markPoints.at(*mark);
    const int row = m_points->rowOf(group, index);
    if (row >= 0) {
        const QSignalBlocker quiet(m_points->list());
        m_points->list().selectRow(row);
    }
    tracePoint(group, index);
}

void FrmPlot::tracePoint(std::size_t group, std::size_t index)
{
    const plotpoints::Found &found = m_points->found();
    if (group >= found.groups.size() || index >= found.groups[group].listed.size())
        return;
    const calculator::FoundPoint &point = found.groups[group].listed[index];
    m_tracing->drop();
    m_traceColumn = m_chart->positionOf({point.x, 0}).x();
    calculator::PointValue value;
    if (point.hasAnswer) {
        value.value = engine::strictRead(point.answer);
        value.answer = point.answer;
    } else {
        value.message = point.answer;
    }
    showTrace(point.x, QString::fromStdString(engine::numberText(point.x)), value);
}

bool FrmPlot::addFormula(const std::string &formula)
{
    if (m_setups.size() >= kMostFormulas || formula.empty())
        return false;
    plotjobs::FormulaSetup setup = m_setup;
    setup.formula = formula;
    m_setups.push_back(setup);
    m_chart->addCurve(QString::fromStdString(formula));
    QStringList names;
    for (const plotjobs::FormulaSetup &one : m_setups)
        names.append(QString::fromStdString(one.formula));
    m_points->setFormulas(names);
    m_table->addFormula(setup);
    m_addFormula->setEnabled(m_setups.size() < kMostFormulas);
    if (!m_hasCurve)
        return draw(), true;
    const QCategoryAxis &x = *m_chart->axisX(), &y = *m_chart->axisY();
    sample(x.min(), x.max(), calculator::ValueRange{y.min(), y.max()}, false);
    return true;
}

void FrmPlot::addFormulaAsked()
{
    PlotFormulaDialog dialog(m_setup.storedFormulas, this);
    if (dialog.exec() == QDialog::Accepted)
        addFormula(dialog.formula().toStdString());
}

// The user moved the view by zoom or pan: the curve is drawn for the new range at once, the
// boxes, the table and the readout follow, and the points are worked out afresh once the
// user pauses.
void FrmPlot::viewMoved()
{
    m_chart->redrawCurve();
    const QCategoryAxis &x = *m_chart->axisX();
    const double width = m_chart->plotArea().width();
    const double pixel = (x.max() - x.min()) / (width > 0 ? width : m_chart->columns());
    showText(*m_from, shownEnd(x.min(), pixel));
    showText(*m_to, shownEnd(x.max(), pixel));
    m_table->followRange(x.min(), x.max(), pixel);
    traceColumn();
    m_resample->start();
}

// The user moved the view: sample what is shown now, keeping the view where it is.
void FrmPlot::resampleShown()
{
    const QCategoryAxis &x = *m_chart->axisX(), &y = *m_chart->axisY();
    if (m_sampledFrom == x.min() && m_sampledTo == x.max() && !m_sampling->running())
        return;
    // Until a curve is drawn the value axis holds no scale of the formula's: the answers set it.
    std::optional<calculator::ValueRange> values;
    if (m_hasCurve)
        values = calculator::ValueRange{y.min(), y.max()};
    sample(x.min(), x.max(), values, false);
}

void FrmPlot::pointerAt(QPointF position)
{
    if (!m_chart->plotArea().contains(position))
        return clearTrace();
    m_traceColumn = position.x();
    traceColumn();
}

void FrmPlot::stepTrace(int columns)
{
    const QRectF area = m_chart->plotArea();
    if (area.width() <= 0)
        return;
    const double at = m_traceColumn ? *m_traceColumn + columns : area.center().x();
    m_traceColumn = std::clamp(at, area.left(), area.right());
    traceColumn();
}

// The readout for the marker's column: X rounded to what a pixel tells, worked out on a
// calculator of the plot's own.
void FrmPlot::traceColumn()
{
    const QRectF area = m_chart->plotArea();
    if (!m_traceColumn || area.width() <= 0)
        return;
    const QCategoryAxis &axis = *m_chart->axisX();
    const plotaxes::DecimalStep step =
        plotaxes::pixelStep((axis.max() - axis.min()) / area.width());
    const double x = plotaxes::roundedTo(m_chart->valueAt({*m_traceColumn, 0}).x(), step);
    const QString xText = plotaxes::decimalText(x, step);
    const plotjobs::FormulaSetup setup = m_setup;
    m_tracing->start<calculator::PointValue>(
        [setup, x](plotjobs::Progress &progress) {
            // Replaced before it began (the pointer moved on): no point working it out.
            if (progress.cancel)
                return calculator::PointValue{};
            plotjobs::JobCalculator calculator(setup);
            return calculator.evaluator().at(x);
        },
        [this, x, xText](calculator::PointValue point) { showTrace(x, xText, point); });
}

void FrmPlot::showTrace(double x, const QString &xText, const calculator::PointValue &point)
{
    if (!m_traceColumn)
        return;
    if (point.value) {
        m_chart->showMarker(QPointF(x, *point.value));
        m_readout->setText(QStringLiteral("X = %1   answer = %2")
                               .arg(xText, QString::fromStdString(point.answer)));
        return;
    }
    m_chart->showMarker(std::nullopt);
    const QString why =
        point.message.empty() ? QStringLiteral("no answer") : QString::fromStdString(point.message);
    m_readout->setText(QStringLiteral("X = %1   no answer: %2").arg(xText, why));
}

void FrmPlot::clearTrace()
{
    m_traceColumn.reset();
    m_tracing->drop();
    m_chart->showMarker(std::nullopt);
    m_readout->clear();
}

// The formulas drawn, as an export's title: the first alone until others are added.
QString FrmPlot::exportTitle() const
{
    QStringList formulas;
    for (const plotjobs::FormulaSetup &setup : m_setups)
        formulas.append(QString::fromStdString(setup.formula));
    return formulas.join(QStringLiteral("; "));
}

bool FrmPlot::exportPng(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::pngOf(*m_view, exportTitle()), reason);
}

bool FrmPlot::exportSvg(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::svgOf(*m_view, *m_chart, exportTitle()), reason);
}

void FrmPlot::exportAsked(bool svg)
{
    plotexport::saveAsked(
        this, QStringLiteral("Export plot"),
        svg ? QStringLiteral("plot.svg") : QStringLiteral("plot.png"),
        svg ? QStringLiteral("SVG images (*.svg)") : QStringLiteral("PNG images (*.png)"),
        QStringLiteral("The plot"), [this, svg](const QString &path, QString &reason) {
            return svg ? exportSvg(path, reason) : exportPng(path, reason);
        });
}

void FrmPlot::keyPressEvent(QKeyEvent *event)
{
    // Esc stops the work under way; with none, it closes the window as in any dialog.
    if (event->key() == Qt::Key_Escape &&
        (m_sampling->running() || m_pointsJob->running() || m_table->busy())) {
        cancelWork();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmPlot::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    comeBackIfMinimised(*this, *event);
}

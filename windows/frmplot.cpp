#include "windows/frmplot.h"

#include "calculator/decimalgrid.h"
#include "engine/numbertext.h"
#include "engine/textreplace.h"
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
// How often a slow curve's points worked out so far are drawn.
constexpr int kSketchMs = 150;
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

// "1 point", "2 points".
QString pointsText(std::size_t count)
{
    return QString::fromStdString(std::to_string(count)) +
           (count == 1 ? QStringLiteral(" point") : QStringLiteral(" points"));
}

// Each formula's curve, each spread over the pool's threads, sampled together; the progress
// told is the sum of theirs, and each puts its points into its sketch as they come.
std::vector<calculator::Curve>
sampleEach(QThreadPool &pool, const std::vector<plotjobs::FormulaSetup> &setups,
           const calculator::CurveRequest &request, plotjobs::Progress &progress,
           const std::vector<std::shared_ptr<calculator::CurveSketch>> &sketches)
{
    std::vector<calculator::Curve> curves(setups.size());
    std::vector<std::atomic<std::size_t>> done(setups.size()), total(setups.size());
    std::vector<std::function<void()>> tasks;
    for (std::size_t i = 0; i < setups.size(); ++i)
        tasks.push_back([&, i] {
            plotjobs::PoolWorkers workers(pool, setups[i]);
            calculator::CurveRequest own = request;
            own.cancel = &progress.cancel;
            own.sketch = sketches[i].get();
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
            curves[i] = calculator::sampleCurve(workers, own);
        });
    plotjobs::runTogether(pool, tasks);
    return curves;
}

// The range that holds each curve's automatic range.
calculator::ValueRange automaticOf(const std::vector<calculator::Curve> &curves)
{
    calculator::ValueRange range = curves.front().autoRange;
    for (const calculator::Curve &curve : curves) {
        range.low = std::min(range.low, curve.autoRange.low);
        range.high = std::max(range.high, curve.autoRange.high);
    }
    return range;
}

// Whether formula holds letter, in either case, as the editor's Test replaces it.
bool mentions(const std::string &formula, char letter)
{
    return engine::upperCase(formula).find(letter) != std::string::npos;
}

} // namespace

FrmPlot::FrmPlot(calculator::Calculator &calculator, const std::string &formula,
                 const calculator::Variables &values, int slot, QWidget *parent, PlotMemory *memory)
    : QDialog(parent), m_formula(formula), m_slot(slot),
      m_setup(plotjobs::FormulaSetup::of(calculator, formula, values)), m_setups{m_setup},
      m_memory(memory), m_pool(std::make_unique<plotjobs::Pool>())
{
    setObjectName(QStringLiteral("FrmPlot"));
    setWindowTitle(QStringLiteral("Plot #") + QString::number(slot));
    setModal(true);
    installHelpKey(*this);
    m_sampling = new plotjobs::JobRunner(*m_pool, this);
    m_tracing = new plotjobs::JobRunner(*m_pool, this);
    m_pointsJob = new plotjobs::JobRunner(*m_pool, this);
    m_table = new PlotTable(m_setup, *m_pool, this);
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
        // The chart's keys work as soon as the plot shows again.
        backToChart();
    });
    // On a screen narrower or lower than the tabs need, the window still fits: the tabs scroll.
    auto *tabsArea = new QScrollArea(this);
    tabsArea->setObjectName(QStringLiteral("TabsArea"));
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
    showSummary(QString());
    // The table is filled once the curve's answers are there, which it takes over.
    draw();
}

FrmPlot::~FrmPlot()
{
    keepRanges();
    stopAll();
}

void FrmPlot::done(int result)
{
    stopAll();
    QDialog::done(result);
}

// Every job told to stop and its threads waited for: what a job still works out is of no use.
void FrmPlot::stopAll()
{
    m_resample->stop();
    m_sketch->stop();
    m_running.reset();
    for (plotjobs::JobRunner *runner : {m_sampling, m_pointsJob, m_tracing})
        runner->drop();
    m_table->dropWork();
    m_pool->threads().waitForDone();
}

// A button has done its work: the chart takes the keys again, as long as it shows.
void FrmPlot::backToChart()
{
    if (m_tabs && m_tabs->currentIndex() == 0 && isVisible())
        m_view->setFocus(Qt::OtherFocusReason);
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
    m_pdf = dialogs::makeButton(row, QStringLiteral("ExportPdf"), QStringLiteral("Export PDF..."));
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
    layout->addWidget(m_pdf);
    for (plotboxes::NumberBox *box : {m_from, m_to, m_low, m_high}) {
        connect(box, &QLineEdit::returnPressed, this, &FrmPlot::draw);
        // A longer number widens its box, and the window with it.
        connect(box, &QLineEdit::textChanged, this,
                [this] { QTimer::singleShot(0, this, &FrmPlot::fitContents); });
    }
    connect(m_draw, &QPushButton::clicked, this, [this] {
        draw();
        backToChart();
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        resetView();
        backToChart();
    });
    connect(m_png, &QPushButton::clicked, this, [this] { exportAsked(QStringLiteral("png")); });
    connect(m_svg, &QPushButton::clicked, this, [this] { exportAsked(QStringLiteral("svg")); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { exportAsked(QStringLiteral("pdf")); });
    return row;
}

QWidget *FrmPlot::createPlotPage()
{
    auto *page = new QWidget(this);
    m_view = new PlotView(page);
    m_chart = m_view;
    m_chart->setValueTitle(QString::fromStdString(m_formula));
    m_chart->setCurveName(0, QString::fromStdString(m_formula));
    m_view->setObjectName(QStringLiteral("Chart"));
    m_view->setAccessibleName(QStringLiteral("Plot"));
    m_view->setAccessibleDescription(
        QStringLiteral("Wheel or + and - zoom, dragging or the arrow keys move the view, "
                       "Shift with Left or Right moves the readout along the curve"));
    m_summary = plotboxes::messageLabel(page, QStringLiteral("Summary"));
    m_readout = plotboxes::messageLabel(page, QStringLiteral("Readout"));
    // One line that never wraps, so that the chart stays where it is as the pointer moves.
    m_readout->setWordWrap(false);
    m_readout->setFixedHeight(m_readout->fontMetrics().lineSpacing());
    m_busy = new BusyRow(*m_sampling, QStringLiteral("Busy"), page);
    // Its room is kept while it is hidden: the chart does not jump as work comes and goes.
    QSizePolicy keepRoom = m_busy->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_busy->setSizePolicy(keepRoom);
    connect(m_busy, &BusyRow::cancelled, this, &FrmPlot::backToChart);
    m_resample = new QTimer(this);
    m_resample->setSingleShot(true);
    m_resample->setInterval(kResamplePauseMs);
    connect(m_resample, &QTimer::timeout, this, &FrmPlot::resampleShown);
    m_sketch = new QTimer(this);
    m_sketch->setInterval(kSketchMs);
    connect(m_sketch, &QTimer::timeout, this, &FrmPlot::drawSketch);
    connect(m_sampling, &plotjobs::JobRunner::started, m_sketch, qOverload<>(&QTimer::start));
    connect(m_sampling, &plotjobs::JobRunner::stopped, m_sketch, &QTimer::stop);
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

// The window widens for the controls of its tabs, as far as the screen allows; only beyond
// that do the tabs scroll.
void FrmPlot::fitContents()
{
    const auto *area = findChild<QScrollArea *>(QStringLiteral("TabsArea"));
    if (!area)
        return;
    const int needed = m_tabs->minimumSizeHint().width() + (width() - area->viewport()->width());
    if (needed <= width())
        return;
    resize(std::min(needed, maximumWidth()), height());
    // Wider now, the window may reach beyond the screen's edge: it moves back.
    if (isVisible())
        keepWithinScreen();
}

void FrmPlot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_placing = true;
    fitContents();
    keepWithinScreen();
}

// A window manager reports the frame once it has framed the window, which also moves it.
void FrmPlot::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Once placed, the window goes wherever the user moves it, partly off the screen too.
    if (m_placing)
        keepWithinScreen();
}

// Once the frame's size is known the whole window, frame and all, keeps within the screen's
// free area: no larger than it, and moved into it where it reaches beyond.
void FrmPlot::keepWithinScreen()
{
    const QScreen *shown = screen();
    if (!shown || !isVisible())
        return;
    const QRect room = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    // Placed for good once the frame is known.
    m_placing = frame.isEmpty();
    setMaximumSize(room.size() - frame);
    const QRect outer = frameGeometry();
    if (room.contains(outer))
        return;
    move(std::clamp(outer.left(), room.left(),
                    std::max(room.left(), room.right() + 1 - outer.width())),
         std::clamp(outer.top(), room.top(),
                    std::max(room.top(), room.bottom() + 1 - outer.height())));
}

QString FrmPlot::summary() const
{
    return m_summary->text();
}

QString FrmPlot::readout() const
{
    return m_readout->text();
}

// A box of the editor that still shows its prompt puts the prompt into a formula that uses
// its letter, which then has no answer anywhere: said once, above the summary.
QString FrmPlot::promptNote() const
{
    QStringList boxes, prompts;
    const struct
    {
        char letter;
        const std::string &value;
    } values[] = {{'Y', m_setup.y}, {'Z', m_setup.z}};
    for (const auto &box : values) {
        const std::string prompt = std::string(1, box.letter) + "=";
        if (box.value != prompt)
            continue;
        if (std::any_of(m_setups.begin(), m_setups.end(), [&](const plotjobs::FormulaSetup &one) {
                return mentions(one.formula, box.letter);
            })) {
            boxes.append(QString(QLatin1Char(box.letter)));
            prompts.append(QLatin1Char('"') + QString::fromStdString(prompt) + QLatin1Char('"'));
        }
    }
    if (boxes.isEmpty())
        return {};
    if (boxes.size() == 1)
        return QStringLiteral("The editor's %1 box still holds its prompt %2: type a number "
                              "there to plot a formula in %1.")
            .arg(boxes[0], prompts[0]);
    return QStringLiteral("The editor's %1 and %2 boxes still hold their prompts %3 and %4: type "
                          "a number in each to plot a formula in %1 and %2.")
        .arg(boxes[0], boxes[1], prompts[0], prompts[1]);
}

void FrmPlot::showSummary(const QString &text)
{
    m_summaryText = text;
    const QString note = promptNote();
    m_summary->setText(note.isEmpty()   ? text
                       : text.isEmpty() ? note
                                        : note + QLatin1Char('\n') + text);
    reserveSummaryRoom();
}

// The summary keeps the most room it has needed, and a line for each formula from the start:
// the chart above it does not jump as the lines come and go.
void FrmPlot::reserveSummaryRoom()
{
    const int lines = int(m_setups.size()) + (promptNote().isEmpty() ? 0 : 1);
    const int width = m_summary->width() > 0 ? m_summary->width() : kOpeningSize.width();
    const int needed =
        std::max(lines * m_summary->fontMetrics().lineSpacing(), m_summary->heightForWidth(width));
    if (needed > m_summary->minimumHeight())
        m_summary->setMinimumHeight(needed);
}

void FrmPlot::draw()
{
    const std::optional<double> from = numberIn(*m_from), to = numberIn(*m_to);
    if (!from || !to) {
        showSummary(QStringLiteral("X from and to must be numbers, from below to."));
        return;
    }
    if (const std::optional<std::string> problem = calculator::checkPlotRange(
            *from, *to, m_from->text().toStdString(), m_to->text().toStdString())) {
        showSummary(QString::fromStdString(*problem));
        return;
    }
    const std::optional<double> low = numberIn(*m_low), high = numberIn(*m_high);
    std::optional<calculator::ValueRange> values;
    if (low && high) {
        const QString valueProblem = plotboxes::valueRangeProblem(*low, *high, kRowsFallback);
        if (!valueProblem.isEmpty()) {
            showSummary(valueProblem);
            return;
        }
        values = calculator::ValueRange{*low, *high};
    }
    // The range drawn now replaces the view a zoom or pan left: the pause after it must not
    // start sampling that view in place of this draw when the draw takes longer than the pause.
    m_resample->stop();
    m_drawnFrom = *from;
    m_drawnTo = *to;
    // Before anything is drawn the axes take the range asked for at once, so that a zoom or a
    // pan while the first points are worked out moves from there.
    if (!m_hasCurve)
        m_chart->showRange(*from, *to, m_chart->yRange().lower, m_chart->yRange().upper);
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

// The range last drawn. The X boxes are left alone: the user may have typed in them since.
void FrmPlot::showDrawnRange()
{
    m_resample->stop();
    m_chart->showRange(m_drawnFrom, m_drawnTo, m_drawnValues.low, m_drawnValues.high);
    if (m_valuesByHand) {
        showText(*m_low, numberText(m_drawnValues.low));
        showText(*m_high, numberText(m_drawnValues.high));
    } else {
        const double rows =
            m_chart->plotArea().height() > 0 ? m_chart->plotArea().height() : kRowsFallback;
        showValueBoxes(m_drawnValues.low, m_drawnValues.high,
                       (m_drawnValues.high - m_drawnValues.low) / rows);
    }
    m_table->followRange(m_drawnFrom, m_drawnTo, 0);
    traceColumn();
}

// The value range shown, to the digits a pixel row tells apart: in the boxes when the user
// set it, as their grey hints while it is automatic.
void FrmPlot::showValueBoxes(double low, double high, double row)
{
    const QString lowText = shownEnd(low, row), highText = shownEnd(high, row);
    if (!m_valuesByHand) {
        m_low->setHint(lowText);
        m_high->setHint(highText);
        return;
    }
    showText(*m_low, lowText);
    showText(*m_high, highText);
}

void FrmPlot::cancelWork()
{
    m_resample->stop();
    m_sampling->cancel();
    m_pointsJob->cancel();
    m_tracing->drop();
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
    if (drawn)
        m_valuesByHand = values.has_value();
    Sampling running;
    running.request = request;
    running.drawn = drawn;
    for (std::size_t i = 0; i < m_setups.size(); ++i)
        running.sketches.push_back(std::make_shared<calculator::CurveSketch>());
    const std::vector<std::shared_ptr<calculator::CurveSketch>> sketches = running.sketches;
    m_running = std::move(running);
    const std::vector<plotjobs::FormulaSetup> setups = m_setups;
    QThreadPool *pool = &m_pool->threads();
    m_sampling->start<std::vector<calculator::Curve>>(
        [pool, setups, request, sketches](plotjobs::Progress &progress) {
            return sampleEach(*pool, setups, request, progress, sketches);
        },
        [this, request, drawn](std::vector<calculator::Curve> curves) {
            curveArrived(std::move(curves), request, drawn);
        });
}

// The points of a slow curve worked out so far, drawn coarsely while the rest come. A new
// range takes the range asked for and the first points' values at once; a zoom's points fill
// in its stretch once there are more of them than were drawn there.
void FrmPlot::drawSketch()
{
    if (!m_running || !m_sampling->running())
        return;
    Sampling &running = *m_running;
    std::size_t version = 0;
    std::vector<double> values;
    for (const std::shared_ptr<calculator::CurveSketch> &sketch : running.sketches)
        version += sketch->version();
    if (version == running.sketched)
        return;
    running.sketched = version;
    const calculator::CurveRequest &request = running.request;
    const QCPRange y = m_chart->yRange();
    calculator::ValueRange shown{y.lower, y.upper};
    if (running.drawn && !running.shown) {
        if (request.valueRange) {
            shown = *request.valueRange;
        } else {
            for (const std::shared_ptr<calculator::CurveSketch> &sketch : running.sketches)
                for (const calculator::CurvePiece &piece : sketch->pieces({-1e308, 1e308}))
                    for (const calculator::CurvePoint &point : piece)
                        values.push_back(point.y);
            if (values.empty())
                return;
            shown = calculator::automaticRange(std::move(values));
        }
        m_chart->showRange(request.from, request.to, shown.low, shown.high);
    }
    const std::size_t curves = std::min(running.sketches.size(), m_chart->curveCount());
    for (std::size_t i = 0; i < curves; ++i) {
        const std::vector<calculator::CurvePiece> pieces = running.sketches[i]->pieces(shown);
        if (running.drawn) {
            m_chart->setCurve(pieces, i);
            continue;
        }
        std::size_t points = 0;
        for (const calculator::CurvePiece &piece : pieces)
            points += piece.size();
        if (points > m_chart->pointsWithin(i, request.from, request.to))
            m_chart->mergeCurve(pieces, request.from, request.to, i);
    }
    running.shown = true;
    m_chart->redrawCurve();
}

void FrmPlot::curveArrived(std::vector<calculator::Curve> curves,
                           const calculator::CurveRequest &request, bool drawn)
{
    const bool sketchShown = m_running && m_running->shown;
    m_running.reset();
    const bool cancelled = std::any_of(curves.begin(), curves.end(),
                                       [](const calculator::Curve &one) { return one.cancelled; });
    std::size_t evaluations = 0;
    for (const calculator::Curve &curve : curves)
        evaluations += curve.evaluations;
    if (cancelled)
        m_pointsJob->cancel();
    if (cancelled && m_hasCurve && !sketchShown) {
        if (drawn)
            showDrawnRange();
        showSummary(QStringLiteral("Stopped after %1; the plot shows what was worked out before.")
                        .arg(pointsText(evaluations)));
        return;
    }
    const bool first = !m_hasCurve;
    m_curve = curves.front();
    m_hasCurve = true;
    m_sampledFrom = request.from;
    m_sampledTo = request.to;
    m_answers.clear();
    m_curveAnswers.clear();
    for (calculator::Curve &curve : curves) {
        m_answers.push_back(
            std::make_shared<const std::vector<calculator::TableRow>>(std::move(curve.answers)));
        m_curveAnswers.push_back(
            {m_answers.back(),
             std::make_shared<const std::vector<calculator::TableRow>>(std::move(curve.beyondGrid)),
             curve.secondsPerPoint});
    }
    m_table->setKnownAnswers(m_answers);
    if (first)
        m_table->fillIfStale();
    const std::size_t shown = std::min(curves.size(), m_chart->curveCount());
    const calculator::ValueRange automatic = automaticOf(curves);
    if (drawn) {
        m_drawnValues = request.valueRange.value_or(automatic);
        for (std::size_t i = 0; i < shown; ++i)
            m_chart->setCurve(curves[i].pieces, i, curves[i].holes);
        showDrawnRange();
    } else {
        for (std::size_t i = 0; i < shown; ++i)
            m_chart->mergeCurve(curves[i].pieces, request.from, request.to, i, curves[i].holes);
        if (first) {
            // The view moved before the first curve came: its answers set the value axis.
            m_drawnValues = automatic;
            m_chart->showRange(request.from, request.to, m_drawnValues.low, m_drawnValues.high);
        }
        m_chart->redrawCurve();
        traceColumn();
    }
    // The points a stopped run never reached have no answer for want of work, not of the
    // formula: the tally would mislead.
    m_curveSummary =
        cancelled
            ? QStringLiteral("Stopped after %1: only those are drawn.").arg(pointsText(evaluations))
            : summaryOf(curves);
    showSummary(m_curveSummary);
    if (!cancelled && curves.size() == m_setups.size())
        findPoints(request);
}

// The summary of each formula, named as the legend names it once there are several.
QString FrmPlot::summaryOf(const std::vector<calculator::Curve> &curves) const
{
    if (curves.size() == 1)
        return QString::fromStdString(calculator::curveSummary(curves.front()));
    QStringList lines;
    for (std::size_t i = 0; i < curves.size(); ++i)
        lines.append(formulaName(i) + QStringLiteral(": ") +
                     QString::fromStdString(calculator::curveSummary(curves[i])));
    return lines.join(QLatin1Char('\n'));
}

QString FrmPlot::formulaName(std::size_t formula) const
{
    return QString::fromStdString(m_setups.at(formula).formula);
}

// The points over the range just sampled, found from the curve's answers.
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
    const std::vector<plotpoints::CurveAnswers> known = m_curveAnswers;
    QThreadPool *pool = &m_pool->threads();
    m_pointsJob->start<plotpoints::Found>(
        [pool, setups, asked, known](plotjobs::Progress &progress) {
            return plotpoints::findAll(*pool, setups, asked, progress.cancel, known);
        },
        [this](plotpoints::Found found) { pointsArrived(std::move(found)); });
}

void FrmPlot::pointsArrived(plotpoints::Found found)
{
    m_pointsWorkedOut = found.workedOut;
    m_pointsLooked = found.looked;
    m_pointsRefined = found.refined;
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
    if (!m_points->notListed().isEmpty() && m_summaryText == m_curveSummary)
        showSummary(m_curveSummary + QLatin1Char('\n') + m_points->notListed());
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
    m_traceCurve = found.groups[group].formula;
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
    m_chart->setValueTitle(exportTitle());
    QStringList names;
    for (std::size_t i = 0; i < m_setups.size(); ++i)
        names.append(formulaName(i));
    m_points->setFormulas(names);
    m_table->addFormula(setup);
    m_addFormula->setEnabled(m_setups.size() < kMostFormulas);
    showSummary(m_summaryText);
    if (!m_hasCurve)
        return draw(), true;
    const QCPRange x = m_chart->xRange(), y = m_chart->yRange();
    sample(x.lower, x.upper, calculator::ValueRange{y.lower, y.upper}, false);
    return true;
}

void FrmPlot::addFormulaAsked()
{
    PlotFormulaDialog dialog(m_setup.storedFormulas, this);
    if (dialog.exec() == QDialog::Accepted)
        addFormula(dialog.formula().toStdString());
    backToChart();
}

// The user moved the view by zoom or pan: the curve is drawn for the new range at once, the
// boxes, the table and the readout follow, and the points are worked out afresh once the
// user pauses.
void FrmPlot::viewMoved()
{
    m_chart->redrawCurve();
    const QCPRange x = m_chart->xRange(), y = m_chart->yRange();
    const QRectF area = m_chart->plotArea();
    const double pixel = x.size() / (area.width() > 0 ? area.width() : m_chart->columns());
    showText(*m_from, shownEnd(x.lower, pixel));
    showText(*m_to, shownEnd(x.upper, pixel));
    showValueBoxes(y.lower, y.upper,
                   y.size() / (area.height() > 0 ? area.height() : kRowsFallback));
    m_table->followRange(x.lower, x.upper, pixel);
    traceColumn();
    m_resample->start();
}

// The user moved the view: sample what is shown now, keeping the view where it is.
void FrmPlot::resampleShown()
{
    const QCPRange x = m_chart->xRange(), y = m_chart->yRange();
    if (m_sampledFrom == x.lower && m_sampledTo == x.upper && !m_sampling->running())
        return;
    // Until a curve is drawn the value axis holds no scale of the formula's: the answers set it.
    std::optional<calculator::ValueRange> values;
    if (m_hasCurve)
        values = calculator::ValueRange{y.lower, y.upper};
    sample(x.lower, x.upper, values, false);
}

// The readout follows the pointer's column, on the curve nearest the pointer.
void FrmPlot::pointerAt(QPointF position)
{
    if (!m_chart->plotArea().contains(position))
        return clearTrace();
    m_traceColumn = position.x();
    const double x = m_chart->valueAt(position).x();
    std::optional<double> nearest;
    for (std::size_t i = 0; i < m_chart->curveCount(); ++i)
        if (const std::optional<double> y = m_chart->valueOnCurve(i, x)) {
            const double distance = std::abs(m_chart->positionOf({x, *y}).y() - position.y());
            if (!nearest || distance < *nearest) {
                nearest = distance;
                m_traceCurve = i;
            }
        }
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

// The readout for the marker's column: X rounded to what a pixel tells, the answer taken from
// the curve's where one lies in the column, worked out on a calculator of the plot's own where
// none does.
void FrmPlot::traceColumn()
{
    const QRectF area = m_chart->plotArea();
    if (!m_traceColumn || area.width() <= 0)
        return;
    m_traceCurve = std::min(m_traceCurve, m_setups.size() - 1);
    const double pixel = m_chart->xRange().size() / area.width();
    const double at = m_chart->valueAt({*m_traceColumn, 0}).x();
    if (m_traceCurve < m_answers.size() && m_answers[m_traceCurve])
        if (const calculator::TableRow *row =
                calculator::answerNear(*m_answers[m_traceCurve], at, pixel / 2)) {
            m_tracing->drop();
            return showTrace(row->x, QString::fromStdString(engine::numberText(row->x)),
                             row->point);
        }
    const plotaxes::DecimalStep step = plotaxes::pixelStep(pixel);
    const double x = plotaxes::roundedTo(at, step);
    const QString xText = plotaxes::decimalText(x, step);
    const plotjobs::FormulaSetup setup = m_setups[m_traceCurve];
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
    // With several curves the readout says which it reads.
    const QString curve =
        m_setups.size() > 1 ? formulaName(m_traceCurve) + QStringLiteral(":   ") : QString();
    if (point.value) {
        m_chart->showMarker(QPointF(x, *point.value));
        m_readout->setText(curve + QStringLiteral("X = %1   answer = %2")
                                       .arg(xText, QString::fromStdString(point.answer)));
        return;
    }
    m_chart->showMarker(std::nullopt);
    const QString why =
        point.message.empty() ? QStringLiteral("no answer") : QString::fromStdString(point.message);
    m_readout->setText(curve + QStringLiteral("X = %1   no answer: %2").arg(xText, why));
}

void FrmPlot::clearTrace()
{
    m_traceColumn.reset();
    m_tracing->drop();
    m_chart->showMarker(std::nullopt);
    m_readout->clear();
}

// The formulas drawn, as an export's title and the value axis's: the first alone until others
// are added.
QString FrmPlot::exportTitle() const
{
    QStringList formulas;
    for (std::size_t i = 0; i < m_setups.size(); ++i)
        formulas.append(formulaName(i));
    return formulas.join(QStringLiteral("; "));
}

bool FrmPlot::exportPng(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::pngOf(*m_chart, exportTitle()), reason);
}

bool FrmPlot::exportSvg(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::svgOf(*m_chart, exportTitle()), reason);
}

bool FrmPlot::exportPdf(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, plotexport::pdfOf(*m_chart, exportTitle()), reason);
}

void FrmPlot::exportAsked(const QString &kind)
{
    const QString filter = kind == QLatin1String("png")   ? QStringLiteral("PNG images (*.png)")
                           : kind == QLatin1String("svg") ? QStringLiteral("SVG images (*.svg)")
                                                          : QStringLiteral("PDF documents (*.pdf)");
    plotexport::saveAsked(this, QStringLiteral("Export plot"), QStringLiteral("plot.") + kind,
                          filter, QStringLiteral("The plot"),
                          [this, kind](const QString &path, QString &reason) {
                              if (kind == QLatin1String("png"))
                                  return exportPng(path, reason);
                              if (kind == QLatin1String("svg"))
                                  return exportSvg(path, reason);
                              return exportPdf(path, reason);
                          });
    backToChart();
}

void FrmPlot::keyPressEvent(QKeyEvent *event)
{
    // Esc stops the work under way; with none, it closes the window as in any dialog.
    if (event->key() == Qt::Key_Escape && (m_sampling->running() || m_pointsJob->running() ||
                                           m_table->busy() || m_tracing->running())) {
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

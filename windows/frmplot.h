#pragma once

#include "calculator/calculator.h"
#include "calculator/sampling.h"
#include "windows/plotjobs.h"
#include "windows/plotpoints.h"
#include "windows/plotranges.h"

#include <QDialog>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BusyRow;
class PlotChart;
class PlotPointsTab;
class PlotTable;
class PlotView;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace plotboxes {
class NumberBox;
}

// A formula of the editor drawn as a function of X, with Y and Z as the editor's value boxes
// give them, tabulated on a second tab, and its points in view (zeros, turns, breaks, gaps)
// marked and listed on a third. Further formulas can be drawn on the same axes. The points are
// worked out off the window's thread, on a pool of threads of the window's own and calculators
// of the plot's own, over a copy of the stored formulas as they were when the window opened; the
// window answers at once, a slow curve is drawn coarsely at once and fills in, and the work can
// be stopped. Each X of a Draw is worked out once: the points, the table and the readout take
// the curve's answers. Messages of the points are collected and summed up in one line under the
// plot; none is shown in a box.
class FrmPlot : public QDialog
{
    Q_OBJECT
public:
    // memory, when given, keeps each slot's ranges from one opening to the next.
    FrmPlot(calculator::Calculator &calculator, const std::string &formula,
            const calculator::Variables &values, int slot, QWidget *parent = nullptr,
            PlotMemory *memory = nullptr);
    ~FrmPlot() override;

    // More formulas than this would crowd the legend and the list of crossings.
    static constexpr std::size_t kMostFormulas = 6;

    const std::string &formula() const { return m_formula; }
    std::size_t formulaCount() const { return m_setups.size(); }
    const calculator::Curve &curve() const { return m_curve; }
    QString summary() const;
    QString readout() const;
    PlotView &view() { return *m_view; }
    PlotChart &chart() { return *m_chart; }
    PlotTable &table() { return *m_table; }
    PlotPointsTab &points() { return *m_points; }
    plotjobs::Pool &pool() { return *m_pool; }
    // Whether the points in view are being found now.
    bool findingPoints() const { return m_pointsJob->running(); }
    // How many grid answers the last search for points worked out, not having them from the
    // curve.
    std::size_t pointsWorkedOut() const { return m_pointsWorkedOut; }
    // How many X the refinement of those points looked at, and how many of them it worked out,
    // not having them from the curve.
    std::size_t pointsLooked() const { return m_pointsLooked; }
    std::size_t pointsRefined() const { return m_pointsRefined; }
    // Whether points of the plot are being worked out now.
    bool busy() const { return m_sampling->running(); }
    // Whether the readout's answer is being worked out now.
    bool tracing() const { return m_tracing->running(); }
    const BusyRow &busyRow() const { return *m_busy; }

    // Draws the curve over the From and To boxes, values as the value boxes say.
    void draw();
    // Back to the range last drawn.
    void resetView();
    // Stops the work under way; what is drawn stays.
    void cancelWork();
    // Draws formula too, on the same axes; false when the plot holds as many as it can.
    bool addFormula(const std::string &formula);
    // The readout at a point of the Points tab.
    void tracePoint(std::size_t group, std::size_t index);

    bool exportPng(const QString &path, QString &reason);
    bool exportSvg(const QString &path, QString &reason);
    bool exportPdf(const QString &path, QString &reason);

    // Closing stops every job of the window and waits for its threads.
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // What the running sampling was asked for, for its sketch.
    struct Sampling
    {
        calculator::CurveRequest request;
        bool drawn = false;
        std::vector<std::shared_ptr<calculator::CurveSketch>> sketches;
        std::size_t sketched = 0; // the sketches' versions summed when last drawn
        bool shown = false;       // a sketch of it has been drawn
    };

    QWidget *createPlotPage();
    QWidget *createRangeRow();
    void restoreRanges();
    void keepRanges();
    void fitScreen();
    void fitContents();
    void keepWithinScreen();
    void stopAll();
    void backToChart();
    void sample(double from, double to, std::optional<calculator::ValueRange> values, bool drawn);
    void drawSketch();
    void curveArrived(std::vector<calculator::Curve> curves,
                      const calculator::CurveRequest &request, bool drawn);
    QString summaryOf(const std::vector<calculator::Curve> &curves) const;
    QString promptNote() const;
    void showSummary(const QString &text);
    void reserveSummaryRoom();
    void findPoints(const calculator::CurveRequest &request);
    void pointsArrived(plotpoints::Found found);
    void markClicked(QPointF position);
    void addFormulaAsked();
    QString exportTitle() const;
    QString formulaName(std::size_t formula) const;
    void showDrawnRange();
    void showValueBoxes(double low, double high, double row);
    void viewMoved();
    void resampleShown();
    void pointerAt(QPointF position);
    void stepTrace(int columns);
    void traceColumn();
    void clearTrace();
    void showTrace(double x, const QString &xText, const calculator::PointValue &point);
    void exportAsked(const QString &kind);

    std::string m_formula;
    int m_slot;
    plotjobs::FormulaSetup m_setup;
    std::vector<plotjobs::FormulaSetup> m_setups; // the first is m_setup, then those added
    PlotMemory *m_memory;
    std::unique_ptr<plotjobs::Pool> m_pool;
    calculator::Curve m_curve; // the first formula's
    // Each formula's answers of the grid last sampled, which the points, the table and the
    // readout take rather than work them out again.
    plotpoints::Known m_answers;
    std::vector<plotpoints::CurveAnswers> m_curveAnswers; // the same, and what else they gave
    std::vector<std::pair<std::size_t, std::size_t>> m_markPoints; // each mark's group, index
    bool m_hasCurve = false;
    double m_sampledFrom = 0;
    double m_sampledTo = 0;
    double m_drawnFrom = -10;
    double m_drawnTo = 10;
    calculator::ValueRange m_drawnValues;
    bool m_valuesByHand = false;         // the value range drawn was typed, not automatic
    std::optional<double> m_traceColumn; // where the readout's marker is, in the chart's pixels
    std::size_t m_traceCurve = 0;        // the formula the readout reads
    std::size_t m_pointsWorkedOut = 0;
    std::size_t m_pointsLooked = 0;
    std::size_t m_pointsRefined = 0;
    QString m_summaryText; // the summary without the note on the value boxes
    std::optional<Sampling> m_running;
    bool m_placing = false; // shown, the frame still unknown: kept within the screen as it comes

    plotjobs::JobRunner *m_sampling = nullptr;
    plotjobs::JobRunner *m_tracing = nullptr;
    plotjobs::JobRunner *m_pointsJob = nullptr;
    QTabWidget *m_tabs = nullptr;
    PlotChart *m_chart = nullptr;
    PlotView *m_view = nullptr;
    plotboxes::NumberBox *m_from = nullptr;
    plotboxes::NumberBox *m_to = nullptr;
    plotboxes::NumberBox *m_low = nullptr;
    plotboxes::NumberBox *m_high = nullptr;
    QPushButton *m_draw = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_png = nullptr;
    QPushButton *m_svg = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_addFormula = nullptr;
    QLabel *m_summary = nullptr;
    QString m_curveSummary; // what the last curve set the summary to
    QLabel *m_readout = nullptr;
    BusyRow *m_busy = nullptr;
    QTimer *m_resample = nullptr;
    QTimer *m_sketch = nullptr;
    PlotTable *m_table = nullptr;
    PlotPointsTab *m_points = nullptr;
};

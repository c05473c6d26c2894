#pragma once

#include "calculator/calculator.h"
#include "calculator/sampling.h"
#include "windows/plotjobs.h"
#include "windows/plotpoints.h"
#include "windows/plotranges.h"

#include <QDialog>

#include <cstddef>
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
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// A formula of the editor drawn as a function of X, with Y and Z as the editor's value boxes
// give them, tabulated on a second tab, and its points in view (zeros, turns, breaks, gaps)
// marked and listed on a third. Further formulas can be drawn on the same axes. The points are
// worked out off the window's thread on a calculator of the plot's own, over a copy of the stored
// formulas as they were when the window opened; the window answers at once and a slow formula can
// be stopped. Messages of the points are collected and summed up in one line under the plot; none
// is shown in a box.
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
    // Whether the points in view are being found now.
    bool findingPoints() const { return m_pointsJob->running(); }
    // Whether points of the plot are being worked out now.
    bool busy() const { return m_sampling->running(); }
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

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createPlotPage();
    QWidget *createRangeRow();
    void restoreRanges();
    void keepRanges();
    void fitScreen();
    void sample(double from, double to, std::optional<calculator::ValueRange> values, bool drawn);
    void curveArrived(std::vector<calculator::Curve> curves,
                      const calculator::CurveRequest &request, bool drawn);
    QString summaryOf(const std::vector<calculator::Curve> &curves) const;
    void findPoints(const calculator::CurveRequest &request);
    void pointsArrived(plotpoints::Found found);
    void markClicked(QPointF position);
    void addFormulaAsked();
    QString exportTitle() const;
    void showDrawnRange();
    void viewMoved();
    void resampleShown();
    void pointerAt(QPointF position);
    void stepTrace(int columns);
    void traceColumn();
    void clearTrace();
    void showTrace(double x, const QString &xText, const calculator::PointValue &point);
    void exportAsked(bool svg);

    std::string m_formula;
    int m_slot;
    plotjobs::FormulaSetup m_setup;
    std::vector<plotjobs::FormulaSetup> m_setups; // the first is m_setup, then those added
    PlotMemory *m_memory;
    calculator::Curve m_curve;                                     // the first formula's
    std::vector<std::pair<std::size_t, std::size_t>> m_markPoints; // each mark's group, index
    bool m_hasCurve = false;
    double m_sampledFrom = 0;
    double m_sampledTo = 0;
    double m_drawnFrom = -10;
    double m_drawnTo = 10;
    calculator::ValueRange m_drawnValues;
    std::optional<double> m_traceColumn; // where the readout's marker is, in chart coordinates

    plotjobs::JobRunner *m_sampling = nullptr;
    plotjobs::JobRunner *m_tracing = nullptr;
    plotjobs::JobRunner *m_pointsJob = nullptr;
    QTabWidget *m_tabs = nullptr;
    PlotChart *m_chart = nullptr;
    PlotView *m_view = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_low = nullptr;
    QLineEdit *m_high = nullptr;
    QPushButton *m_draw = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_png = nullptr;
    QPushButton *m_svg = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_addFormula = nullptr;
    QLabel *m_summary = nullptr;
    QString m_curveSummary; // what the last curve set the summary to
    QLabel *m_readout = nullptr;
    BusyRow *m_busy = nullptr;
    QTimer *m_resample = nullptr;
    PlotTable *m_table = nullptr;
    PlotPointsTab *m_points = nullptr;
};

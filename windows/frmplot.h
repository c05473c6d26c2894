#pragma once

#include "calculator/calculator.h"
#include "calculator/sampling.h"
#include "windows/plotjobs.h"
#include "windows/plotranges.h"

#include <QDialog>

#include <optional>
#include <string>

class BusyRow;
class PlotChart;
class PlotTable;
class PlotView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// A formula of the editor drawn as a function of X, with Y and Z as the editor's value boxes
// give them, and tabulated on a second tab. The points are worked out off the window's
// thread on a calculator of the plot's own, over a copy of the stored formulas as they were
// when the window opened; the window answers at once and a slow formula can be stopped.
// Messages of the points are collected and summed up in one line under the plot; none is
// shown in a box.
class FrmPlot : public QDialog
{
    Q_OBJECT
public:
    // memory, when given, keeps each slot's ranges from one opening to the next.
    FrmPlot(calculator::Calculator &calculator, const std::string &formula,
            const calculator::Variables &values, int slot, QWidget *parent = nullptr,
            PlotMemory *memory = nullptr);
    ~FrmPlot() override;

    const std::string &formula() const { return m_formula; }
    const calculator::Curve &curve() const { return m_curve; }
    QString summary() const;
    QString readout() const;
    PlotView &view() { return *m_view; }
    PlotChart &chart() { return *m_chart; }
    PlotTable &table() { return *m_table; }
    // Whether points of the plot are being worked out now.
    bool busy() const { return m_sampling->running(); }
    const BusyRow &busyRow() const { return *m_busy; }

    // Draws the curve over the From and To boxes, values as the value boxes say.
    void draw();
    // Back to the range last drawn.
    void resetView();
    // Stops the work under way; what is drawn stays.
    void cancelWork();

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
    void curveArrived(calculator::Curve curve, const calculator::CurveRequest &request, bool drawn);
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
    PlotMemory *m_memory;
    calculator::Curve m_curve;
    bool m_hasCurve = false;
    double m_sampledFrom = 0;
    double m_sampledTo = 0;
    double m_drawnFrom = -10;
    double m_drawnTo = 10;
    calculator::ValueRange m_drawnValues;
    std::optional<double> m_traceColumn; // where the readout's marker is, in chart coordinates

    plotjobs::JobRunner *m_sampling = nullptr;
    plotjobs::JobRunner *m_tracing = nullptr;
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
    QLabel *m_summary = nullptr;
    QLabel *m_readout = nullptr;
    BusyRow *m_busy = nullptr;
    QTimer *m_resample = nullptr;
    PlotTable *m_table = nullptr;
};

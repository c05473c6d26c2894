#pragma once

#include "calculator/calculator.h"
#include "calculator/sampling.h"

#include <QDialog>

#include <string>

class PlotTable;
class PlotView;
class QChart;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QValueAxis;

// A formula of the editor drawn as a function of X, with Y and Z as the editor's value boxes
// give them, and tabulated on a second tab. Messages of the points are collected and summed
// up in one line under the plot; none is shown in a box.
class FrmPlot : public QDialog
{
    Q_OBJECT
public:
    FrmPlot(calculator::Calculator &calculator, const std::string &formula,
            const calculator::Variables &values, int slot, QWidget *parent = nullptr);

    const std::string &formula() const { return m_formula; }
    const calculator::Curve &curve() const { return m_curve; }
    QString summary() const;
    PlotView &view() { return *m_view; }
    PlotTable &table() { return *m_table; }

    // Draws the curve over the From and To boxes, values as the value boxes say.
    void draw();
    // Back to the range last drawn.
    void resetView();

    bool exportPng(const QString &path, QString &reason);
    bool exportSvg(const QString &path, QString &reason);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *createPlotPage();
    QWidget *createRangeRow();
    void sample(double from, double to, std::optional<calculator::ValueRange> values);
    void showCurve();
    void showDrawnRange();
    void showPointer(QPointF value);
    void resampleShown();
    void exportAsked(bool svg);

    std::string m_formula;
    calculator::PointEvaluator m_evaluator;
    calculator::Curve m_curve;
    double m_sampledFrom = 0;
    double m_sampledTo = 0;
    double m_drawnFrom = -10;
    double m_drawnTo = 10;
    calculator::ValueRange m_drawnValues;

    QTabWidget *m_tabs = nullptr;
    QChart *m_chart = nullptr;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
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
    QTimer *m_resample = nullptr;
    PlotTable *m_table = nullptr;
};

#pragma once

#include "calculator/sampling.h"
#include "calculator/table.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The plot window's Table tab: X and the answer at a step the user sets.
class PlotTable : public QWidget
{
    Q_OBJECT
public:
    // The table keeps to this many rows; the console's --table goes further.
    static constexpr std::size_t kMostRows = 10'000;

    PlotTable(calculator::PointEvaluator &evaluator, QWidget *parent = nullptr);

    void setRange(double from, double to);
    // Fills the table from the From, To and Step boxes.
    void fill();
    // X, answer per row, the answer empty where there is none.
    QByteArray csv() const;
    bool exportCsv(const QString &path, QString &reason);
    const std::vector<calculator::TableRow> &rows() const { return m_rows; }

private:
    void createControls();
    void showRows();
    void exportAsked();

    calculator::PointEvaluator &m_evaluator;
    std::vector<calculator::TableRow> m_rows;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_step = nullptr;
    QPushButton *m_fill = nullptr;
    QPushButton *m_export = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_status = nullptr;
};

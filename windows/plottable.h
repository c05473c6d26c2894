#pragma once

#include "calculator/table.h"
#include "windows/plotjobs.h"
#include "windows/plotpoints.h"
#include "windows/plotranges.h"

#include <QWidget>

#include <vector>

class BusyRow;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The plot window's Table tab: X and the answer at a step the user sets. Until the user sets
// a range of their own, the table takes the plot's. The rows are worked out off the window's
// thread, as the plot's points are.
class PlotTable : public QWidget
{
    Q_OBJECT
public:
    // The table keeps to this many rows; the console's --table goes further.
    static constexpr std::size_t kMostRows = 10'000;

    PlotTable(const plotjobs::FormulaSetup &setup, plotjobs::Pool &pool, QWidget *parent = nullptr);

    // Another formula's answers in a column of their own, headed by the formula.
    void addFormula(const plotjobs::FormulaSetup &setup);

    void setRange(double from, double to);
    // The plot shows from..to at pixel per pixel column (0: the ends as given): the table
    // takes that range, unless the user set one, and fills again when next looked at.
    void followRange(double from, double to, double pixel);
    void restoreRanges(const PlotRanges &kept);
    void keepRanges(PlotRanges &kept) const;
    // The answers the plot worked out, one list per formula: a row at one of their X takes its
    // answer from them.
    void setKnownAnswers(plotpoints::Known known) { m_known = std::move(known); }
    // Fills the table from the From, To and Step boxes.
    void fill();
    void fillIfStale();
    bool busy() const { return m_rowsJob->running(); }
    void cancelWork() { m_rowsJob->cancel(); }
    // Stops the work and drops what it would hand over.
    void dropWork() { m_rowsJob->drop(); }
    // X, answer per row, the answer empty where there is none; the header names the formula.
    // Each further formula adds a column of its answers.
    QByteArray csv() const;
    bool exportCsv(const QString &path, QString &reason);
    const std::vector<calculator::TableRow> &rows() const { return m_rows; }
    // How many answers the last fill worked out, not having them from the plot.
    std::size_t workedOut() const { return m_workedOut; }
    // The rows of the further formula `formula` (1 for the first added).
    const std::vector<calculator::TableRow> &rowsOf(std::size_t formula) const
    {
        return m_extraRows.at(formula - 1);
    }

private:
    struct Rows
    {
        std::vector<calculator::TableRow> rows;
        std::vector<std::vector<calculator::TableRow>> extra; // the further formulas'
        std::size_t asked = 0;
        std::size_t workedOut = 0;
    };

    void createControls();
    void rowsArrived(Rows rows);
    void showRows();
    void exportAsked();

    plotjobs::FormulaSetup m_setup;
    std::vector<plotjobs::FormulaSetup> m_extraSetups;
    plotpoints::Known m_known;
    plotjobs::JobRunner *m_rowsJob = nullptr;
    std::vector<calculator::TableRow> m_rows;
    std::vector<std::vector<calculator::TableRow>> m_extraRows;
    std::size_t m_workedOut = 0;
    bool m_ownRange = false;
    bool m_stale = true; // filled once the plot's answers are there, or when shown
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_step = nullptr;
    QPushButton *m_fill = nullptr;
    QPushButton *m_export = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_status = nullptr;
    BusyRow *m_busy = nullptr;
};

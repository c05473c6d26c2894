#pragma once

#include "windows/plotpoints.h"

#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// The plot window's Points tab: the points found in view (each formula's, then where two
// formulas cross) with their kind, X and answer. A row chosen puts the readout there; Ctrl+C
// copies the selected rows as the console writes points, a tab between fields.
class PlotPointsTab : public QWidget
{
    Q_OBJECT
public:
    explicit PlotPointsTab(QWidget *parent = nullptr);

    // The formulas' names, as the list names them when there is more than one.
    void setFormulas(const QStringList &names);
    void showWorking();
    void showFound(plotpoints::Found found);
    void showStopped();
    const plotpoints::Found &found() const { return m_found; }

    QTableWidget &list() { return *m_list; }
    QString status() const;
    // What the view is too wide to list, one sentence per formula (or pair that crosses);
    // empty when every point is listed.
    QString notListed() const { return m_notListed; }
    // The group and index in it of the point a row lists.
    std::pair<std::size_t, std::size_t> pointOfRow(int row) const { return m_rows.at(row); }
    // The row that lists a point, -1 for none.
    int rowOf(std::size_t group, std::size_t index) const;

    // One line per selected row, in the list's order.
    QString selectedText() const;
    // Kind, X, To (a gap's last X), answer (or message), and the formula with several.
    QByteArray csv() const;

signals:
    void pointChosen(std::size_t group, std::size_t index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString kindText(const plotpoints::Group &group, const calculator::FoundPoint &point) const;
    QString formulaText(const plotpoints::Group &group) const;
    QString lineOf(int row) const;
    void fillList();
    void exportAsked();

    QStringList m_names;
    plotpoints::Found m_found;
    std::vector<std::pair<std::size_t, std::size_t>> m_rows;
    QTableWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_export = nullptr;
    QString m_notListed;
};

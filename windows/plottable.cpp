#include "windows/plottable.h"

#include "windows/dialogtools.h"
#include "windows/plotboxes.h"
#include "windows/plotexport.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using plotboxes::numberBox;
using plotboxes::numberIn;

PlotTable::PlotTable(calculator::PointEvaluator &evaluator, QWidget *parent)
    : QWidget(parent), m_evaluator(evaluator)
{
    createControls();
}

void PlotTable::createControls()
{
    m_from = numberBox(this, QStringLiteral("Table from"), QStringLiteral("-10"));
    m_to = numberBox(this, QStringLiteral("Table to"), QStringLiteral("10"));
    m_step = numberBox(this, QStringLiteral("Step"), QStringLiteral("1"));
    m_fill = dialogs::makeButton(this, QStringLiteral("Fill"), QStringLiteral("&Fill"));
    m_export =
        dialogs::makeButton(this, QStringLiteral("ExportCsv"), QStringLiteral("Export &CSV..."));
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("Table"));
    m_table->setAccessibleName(QStringLiteral("Table of answers"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Answer")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("TableStatus"));

    auto *row = new QHBoxLayout;
    row->addWidget(plotboxes::captionFor(this, QStringLiteral("F&rom:"), m_from));
    row->addWidget(m_from);
    row->addWidget(plotboxes::captionFor(this, QStringLiteral("T&o:"), m_to));
    row->addWidget(m_to);
    row->addWidget(plotboxes::captionFor(this, QStringLiteral("&Step:"), m_step));
    row->addWidget(m_step);
    row->addWidget(m_fill);
    row->addStretch();
    row->addWidget(m_export);
    auto *page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addWidget(m_table);
    page->addWidget(m_status);

    for (QLineEdit *box : {m_from, m_to, m_step})
        connect(box, &QLineEdit::returnPressed, this, &PlotTable::fill);
    connect(m_fill, &QPushButton::clicked, this, &PlotTable::fill);
    connect(m_export, &QPushButton::clicked, this, &PlotTable::exportAsked);
}

void PlotTable::setRange(double from, double to)
{
    m_from->setText(plotboxes::numberText(from));
    m_to->setText(plotboxes::numberText(to));
}

void PlotTable::fill()
{
    const std::optional<double> from = numberIn(*m_from), to = numberIn(*m_to),
                                step = numberIn(*m_step);
    if (!from || !to || !step) {
        m_status->setText(QStringLiteral("From, To and Step must be numbers."));
        return;
    }
    const calculator::TableRange range{*from, *to, *step};
    const std::size_t count = calculator::tablePointCount(range);
    if (count == 0 || count > kMostRows) {
        m_status->setText(count == 0 ? QStringLiteral("The step must lead from From to To.")
                                     : QStringLiteral("That makes %1 rows; the table holds at "
                                                      "most %2.")
                                           .arg(count)
                                           .arg(kMostRows));
        return;
    }
    m_rows = calculator::tableRows(m_evaluator, calculator::tablePoints(range));
    showRows();
}

void PlotTable::showRows()
{
    m_table->setRowCount(int(m_rows.size()));
    QFont marked = m_table->font();
    marked.setItalic(true);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const calculator::TableRow &row = m_rows[i];
        m_table->setItem(int(i), 0, new QTableWidgetItem(plotboxes::numberText(row.x)));
        auto *answer =
            new QTableWidgetItem(row.point.value ? QString::fromStdString(row.point.answer)
                                                 : QStringLiteral("no answer"));
        if (!row.point.value) {
            answer->setFont(marked);
            answer->setForeground(Qt::darkRed);
            answer->setToolTip(QString::fromStdString(row.point.message));
        }
        m_table->setItem(int(i), 1, answer);
    }
    const std::string summary = calculator::tableSummary(m_rows);
    m_status->setText(summary.empty() ? QStringLiteral("Every row has an answer.")
                                      : QString::fromStdString(summary));
}

QByteArray PlotTable::csv() const
{
    QByteArray bytes = "X,Answer\r\n";
    for (const calculator::TableRow &row : m_rows)
        bytes += QByteArray::fromStdString(calculator::tableLine(row)).replace('\t', ',') + "\r\n";
    return bytes;
}

bool PlotTable::exportCsv(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, csv(), reason);
}

void PlotTable::exportAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export table"),
                                                      QStringLiteral("table.csv"),
                                                      QStringLiteral("CSV files (*.csv)"));
    QString reason;
    if (!path.isEmpty() && !exportCsv(path, reason))
        QMessageBox::warning(this, QStringLiteral("Quorvane"),
                             QStringLiteral("The table was not saved: ") + reason);
}

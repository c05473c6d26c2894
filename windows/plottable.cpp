/*
 * Fills a table of X against one or more formulas' answers and turns it into CSV. fill() reads the
 * three boxes, refuses ranges it can't list, and starts a job on copies of the inputs;
 * rowsArrived() stores what the job hands back and showRows() draws it. The job takes an answer
 * from the plot's known ones where it can and works out the rest. Two flags steer refilling:
 * m_stale marks rows that no longer match the range or formulas, and m_ownRange stops the plot's
 * range from overwriting one the user typed.
 */
#include "windows/plottable.h"

#include "windows/dialogtools.h"
#include "windows/plotaxes.h"
#include "windows/plotboxes.h"
#include "windows/plotbusy.h"
#include "windows/plotexport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

using plotboxes::numberBox;
using plotboxes::numberIn;

namespace {

// The step the table takes with the plot's range: a 1-2-5 step giving at most this many.
constexpr int kFollowedSteps = 20;

QByteArray csvField(const std::string &text)
{
    return plotexport::csvField(QByteArray::fromStdString(text));
}

// An answer's cell: "no answer" marked where there is none, the message as its tooltip.
QTableWidgetItem *answerItem(const calculator::PointValue &point)
{
    auto *answer = new QTableWidgetItem(point.value ? QString::fromStdString(point.answer)
                                                    : QStringLiteral("no answer"));
    if (!point.value) {
        QFont marked = answer->font();
        marked.setItalic(true);
        answer->setFont(marked);
        answer->setForeground(Qt::darkRed);
        // A tooltip takes markup; the message is shown as its plain text.
        if (!point.message.empty())
            answer->setToolTip(Qt::convertFromPlainText(QString::fromStdString(point.message)));
    }
    return answer;
}

// The calculator's reason, which the console puts after "--table: ", as a sentence of its own.
QString sentence(const std::string &reason)
{
    QString text = QString::fromStdString(reason);
    // An empty reason has no first letter to raise, and indexing it would be out of bounds; it
    // comes out as a lone full stop.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

} // namespace

PlotTable::PlotTable(const plotjobs::FormulaSetup &setup, plotjobs::Pool &pool, QWidget *parent)
    : QWidget(parent), m_setup(setup)
{
    // The job runner has to exist before createControls(), which hands a reference to it to the
    // busy row.
    m_rowsJob = new plotjobs::JobRunner(pool, this);
    createControls();
}

void PlotTable::createControls()
{
    m_from = numberBox(this, QStringLiteral("Table from"), QStringLiteral("-10"));
    m_to = numberBox(this, QStringLiteral("Table to"), QStringLiteral("10"));
    m_step = numberBox(this, QStringLiteral("Step"), QStringLiteral("1"));
    m_fill = dialogs::makeButton(this, QStringLiteral("Fill"), QStringLiteral("F&ill"));
    m_export =
        dialogs::makeButton(this, QStringLiteral("ExportCsv"), QStringLiteral("&Export CSV..."));
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("Table"));
    m_table->setAccessibleName(QStringLiteral("Table of answers"));
    // Each answer column is headed by its formula, as in the CSV.
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("X"), QString::fromStdString(m_setup.formula)});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_status = plotboxes::messageLabel(this, QStringLiteral("TableStatus"));
    m_busy = new BusyRow(*m_rowsJob, QStringLiteral("TableBusy"), this);

    auto *row = new QHBoxLayout;
    row->addWidget(plotboxes::captionFor(this, QStringLiteral("Fro&m:"), m_from));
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
    page->addWidget(m_busy);
    page->addWidget(m_status);

    for (QLineEdit *box : {m_from, m_to, m_step}) {
        connect(box, &QLineEdit::returnPressed, this, &PlotTable::fill);
        // textEdited fires for the user's typing but not for setText, so setRange() and
        // followRange() can write to the boxes without marking the range as the user's own.
        connect(box, &QLineEdit::textEdited, this, [this] { m_ownRange = true; });
    }
    connect(m_fill, &QPushButton::clicked, this, &PlotTable::fill);
    connect(m_export, &QPushButton::clicked, this, &PlotTable::exportAsked);
}

// The order of m_extraSetups is the order of the columns: the table starts with two, so the first
// formula added takes column 2, the next column 3. On a hidden tab the answers wait for
// fillIfStale().
void PlotTable::addFormula(const plotjobs::FormulaSetup &setup)
{
    m_extraSetups.push_back(setup);
    m_table->setColumnCount(m_table->columnCount() + 1);
    m_table->setHorizontalHeaderItem(m_table->columnCount() - 1,
                                     new QTableWidgetItem(QString::fromStdString(setup.formula)));
    m_stale = true;
    if (isVisible())
        fill();
}

// Writes the two ends only: the step stays, nothing is marked stale and no fill starts.
void PlotTable::setRange(double from, double to)
{
    m_from->setText(plotboxes::numberText(from));
    m_to->setText(plotboxes::numberText(to));
}

void PlotTable::followRange(double from, double to, double pixel)
{
    // Written as a negation so that an end that is not a number is turned away too, along with
    // empty and reversed ranges.
    if (m_ownRange || !(to > from))
        return;
    // With a pixel size known, both ends are rounded to a decimal step that suits it, so the boxes
    // show short numbers instead of every digit of a panned range.
    if (pixel > 0) {
        const plotaxes::DecimalStep unit = plotaxes::pixelStep(pixel);
        m_from->setText(plotaxes::decimalText(plotaxes::roundedTo(from, unit), unit));
        m_to->setText(plotaxes::decimalText(plotaxes::roundedTo(to, unit), unit));
    } else {
        setRange(from, to);
    }
    // The step follows the width: a width of 30 in at most 20 steps needs 1.5 or more, so it
    // becomes 2 and gives 15 steps.
    const plotaxes::DecimalStep step = plotaxes::tickStep(to - from, kFollowedSteps);
    m_step->setText(plotaxes::decimalText(step.value(), step));
    // While the tab is hidden a moving plot only sets this flag, so panning costs no table work
    // until the tab is looked at.
    m_stale = true;
    if (isVisible())
        fill();
}

void PlotTable::restoreRanges(const PlotRanges &kept)
{
    // A range that was not the user's own is not put back; the boxes are left for followRange() to
    // set.
    m_ownRange = kept.tableOwnRange;
    if (!m_ownRange)
        return;
    m_from->setText(kept.tableFrom);
    m_to->setText(kept.tableTo);
    m_step->setText(kept.tableStep);
}

// Keeps the boxes' text as typed, not its value, so even an entry that is no number comes back
// unchanged.
void PlotTable::keepRanges(PlotRanges &kept) const
{
    kept.tableOwnRange = m_ownRange;
    kept.tableFrom = m_from->text();
    kept.tableTo = m_to->text();
    kept.tableStep = m_step->text();
}

void PlotTable::fillIfStale()
{
    if (m_stale)
        fill();
}

void PlotTable::fill()
{
    // Cleared before the checks, so a refused range is not tried again at each showing; the next
    // attempt comes from the user, a new plot range or a new formula.
    m_stale = false;
    const std::optional<double> from = numberIn(*m_from), to = numberIn(*m_to),
                                step = numberIn(*m_step);
    // A refusal here or below changes the status line alone; the rows of the last fill stay in the
    // table.
    if (!from || !to || !step) {
        m_status->setText(QStringLiteral("From, To and Step must be numbers."));
        return;
    }
    const calculator::TableRange range{*from, *to, *step, m_from->text().toStdString(),
                                       m_to->text().toStdString()};
    const std::size_t count = calculator::tablePointCount(range);
    if (count == 0) {
        m_status->setText(sentence(calculator::tableRangeProblem(range)));
        return;
    }
    // The count is checked before tablePoints() builds the list, so a tiny step over a wide range
    // is refused without the memory being taken.
    if (count > kMostRows) {
        m_status->setText(QStringLiteral("That makes %1 rows; the table holds at most %2.")
                              .arg(count)
                              .arg(kMostRows));
        return;
    }
    const std::vector<double> xs = calculator::tablePoints(range);
    // Index 0 is the table's own formula and index f the one at m_extraSetups[f - 1]. The known
    // answers and the job's calculators are numbered the same way.
    std::vector<plotjobs::FormulaSetup> setups{m_setup};
    setups.insert(setups.end(), m_extraSetups.begin(), m_extraSetups.end());
    const plotpoints::Known known = m_known;
    // The job captures copies and no member, so the boxes, formulas and known answers may change
    // while it runs. Only the second function, which takes the finished rows, touches the widget.
    m_rowsJob->start<Rows>(
        [setups, known, xs](plotjobs::Progress &progress) {
            // Made when a row is not known already.
            std::vector<std::unique_ptr<plotjobs::JobCalculator>> calculators(setups.size());
            Rows rows;
            auto rowAt = [&](std::size_t f, double x) {
                if (f < known.size() && known[f])
                    if (const calculator::TableRow *row = calculator::answerAt(*known[f], x))
                        return *row;
                // Each formula's calculator is kept for its later rows; a fill whose answers are
                // all known makes none.
                if (!calculators[f])
                    calculators[f] = std::make_unique<plotjobs::JobCalculator>(setups[f]);
                ++rows.workedOut;
                return calculator::tableRow(calculators[f]->evaluator(), x);
            };
            // Noted up front so that rowsArrived() can tell a stopped job, which returns fewer
            // rows, from a finished one.
            rows.asked = xs.size();
            // setups holds at least the table's own formula, so the subtraction can't wrap around.
            rows.extra.resize(setups.size() - 1);
            // Row by row, so that the work can stop between any two.
            for (std::size_t i = 0; i < xs.size() && !progress.cancel; ++i) {
                // Cancelling is looked at between rows only, so a stopped job still leaves every
                // formula with the same number of rows.
                rows.rows.push_back(rowAt(0, xs[i]));
                for (std::size_t f = 1; f < setups.size(); ++f)
                    rows.extra[f - 1].push_back(rowAt(f, xs[i]));
                progress.tell(i + 1, xs.size());
            }
            return rows;
        },
        [this](Rows rows) { rowsArrived(std::move(rows)); });
}

void PlotTable::rowsArrived(Rows rows)
{
    m_rows = std::move(rows.rows);
    m_extraRows = std::move(rows.extra);
    m_workedOut = rows.workedOut;
    showRows();
    // Comes after showRows(), which sets the status this text is put in front of: "Stopped after
    // 40 of 100 rows. Every row has an answer."
    if (m_rows.size() < rows.asked)
        m_status->setText(
            QStringLiteral("Stopped after %1 of %2 rows. ").arg(m_rows.size()).arg(rows.asked) +
            m_status->text());
}

void PlotTable::showRows()
{
    // Shrinking the count deletes the surplus rows' items, and setItem() below deletes the item it
    // replaces, so a refill leaks nothing.
    m_table->setRowCount(int(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_table->setItem(int(i), 0, new QTableWidgetItem(plotboxes::numberText(m_rows[i].x)));
        m_table->setItem(int(i), 1, answerItem(m_rows[i].point));
        // Column 0 is X and column 1 the table's own formula, so further formula f goes to column
        // f + 2.
        for (std::size_t f = 0; f < m_extraRows.size(); ++f)
            if (i < m_extraRows[f].size())
                m_table->setItem(int(i), int(f) + 2, answerItem(m_extraRows[f][i].point));
    }
    // The summary covers the table's own formula; gaps in the further formulas show only in their
    // cells.
    const std::string summary = calculator::tableSummary(m_rows);
    m_status->setText(summary.empty() ? QStringLiteral("Every row has an answer.")
                                      : QString::fromStdString(summary));
}

QByteArray PlotTable::csv() const
{
    QByteArray bytes = "X," + csvField(m_setup.formula);
    for (const plotjobs::FormulaSetup &other : m_extraSetups)
        bytes += "," + csvField(other.formula);
    bytes += "\r\n";
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Turning the tab into a comma puts X and the answer under the first two headings.
        bytes += QByteArray::fromStdString(calculator::tableLine(m_rows[i])).replace('\t', ',');
        // A formula with no row here still gets its comma, which keeps later columns under their
        // headings.
        for (const std::vector<calculator::TableRow> &extra : m_extraRows)
            bytes += "," + (i < extra.size() ? csvField(extra[i].point.answer) : QByteArray());
        bytes += "\r\n";
    }
    return bytes;
}

bool PlotTable::exportCsv(const QString &path, QString &reason)
{
    return plotexport::writeFile(path, csv(), reason);
}

void PlotTable::exportAsked()
{
    // csv() is evaluated before the call, so the file holds the rows as they were when the export
    // was asked for.
    plotexport::saveCsvAsked(this, QStringLiteral("Export table"), QStringLiteral("table.csv"),
                             QStringLiteral("The table"), csv());
}

/*
 * Shows the found points in a table with a status line below, and lets the user pick, copy or
 * export them. A new result is stored first, then flattened into a list of group and index pairs,
 * one for each table row. Picking a row, copying and the CSV all go through that list to reach the
 * stored points, so the list and the result must change together. Formula names are set separately
 * and decide whether the formula column, the copied lines and the CSV mention a formula.
 */
#include "windows/plotpointstab.h"

#include "engine/numbertext.h"
#include "windows/dialogtools.h"
#include "windows/plotboxes.h"
#include "windows/plotchart.h"
#include "windows/plotexport.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order matches the header labels set in the constructor, and the last entry serves as the
// number of columns.
enum Column { KindColumn, XColumn, AnswerColumn, FormulaColumn, ColumnCount };

QString textOf(const std::string &text)
{
    return QString::fromStdString(text);
}

QString numberOf(double value)
{
    return textOf(engine::numberText(value));
}

QByteArray csvField(const QString &text)
{
    return plotexport::csvField(text.toUtf8());
}

} // namespace

PlotPointsTab::PlotPointsTab(QWidget *parent) : QWidget(parent)
{
    m_list = new QTableWidget(0, ColumnCount, this);
    m_list->setObjectName(QStringLiteral("Points"));
    m_list->setAccessibleName(QStringLiteral("Points of the curve"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Kind"), QStringLiteral("X"),
                                       QStringLiteral("Answer"), QStringLiteral("Formula")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnHidden(FormulaColumn, true);
    m_list->setWordWrap(false);
    // The tab sees the table's key presses before the table does, which eventFilter needs to take
    // over Copy.
    m_list->installEventFilter(this);
    m_status = plotboxes::messageLabel(this, QStringLiteral("PointsStatus"));
    m_export = dialogs::makeButton(this, QStringLiteral("ExportPointsCsv"),
                                   QStringLiteral("E&xport CSV..."));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_export);
    auto *page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addWidget(m_list);
    page->addWidget(m_status);
    connect(m_export, &QPushButton::clicked, this, &PlotPointsTab::exportAsked);
    // Reports a click even on the row that is already current, which the currentCellChanged
    // connection below leaves out.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row) {
        const auto [group, index] = pointOfRow(row);
        emit pointChosen(group, index);
    });
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        // Covers moves by keyboard. The row is -1 when no cell is current, and it equals previous
        // when only the column changed; neither reports a point.
        if (row >= 0 && row != previous && std::size_t(row) < m_rows.size()) {
            const auto [group, index] = pointOfRow(row);
            emit pointChosen(group, index);
        }
    });
}

void PlotPointsTab::setFormulas(const QStringList &names)
{
    m_names = names;
    // With a single formula the column would repeat the same name on every row.
    m_list->setColumnHidden(FormulaColumn, names.size() < 2);
}

void PlotPointsTab::showWorking()
{
    m_status->setText(QStringLiteral("Finding the points\u2026"));
}

void PlotPointsTab::showStopped()
{
    // Only the text changes: m_found and the rows stay as the last showFound left them.
    m_status->setText(QStringLiteral("Stopped: the list shows the points found before."));
}

void PlotPointsTab::showFound(plotpoints::Found found)
{
    // Stored before fillList, which builds the rows from m_found.
    m_found = std::move(found);
    fillList();
    // Counted whole, the points beyond those listed too.
    std::size_t inView = 0;
    QStringList more, notListed;
    for (const plotpoints::Group &group : m_found.groups) {
        // A group with 200 listed and 30 more adds 230, so the count can exceed the number of
        // rows.
        inView += group.listed.size() + group.more;
        if (group.more > 0)
            more.append(
                QStringLiteral("%1 has %2 more %3 in view than the %4 listed.")
                    .arg(formulaText(group))
                    .arg(group.more)
                    .arg(group.more == 1 ? QStringLiteral("point") : QStringLiteral("points"))
                    .arg(plotpoints::kMostListed));
        // Where the curve turns faster than the plot's grid can follow, or has more points
        // than can be refined at once, the points not refined are not made up.
        if (group.notAllListed)
            notListed.append(
                QStringLiteral("The view is too wide to list every %1 of %2; zoom in to see them.")
                    .arg(group.other ? QStringLiteral("crossing") : QStringLiteral("point"),
                         formulaText(group)));
    }
    // Kept apart from the status text, which also has the count and the sentences on further
    // points.
    m_notListed = notListed.join(QLatin1Char(' '));
    const QString count = inView == 0   ? QStringLiteral("No points in view.")
                          : inView == 1 ? QStringLiteral("1 point in view.")
                                        : QStringLiteral("%1 points in view.").arg(inView);
    m_status->setText((QStringList{count} + more + notListed).join(QLatin1Char(' ')));
}

QString PlotPointsTab::status() const
{
    return m_status->text();
}

QString PlotPointsTab::formulaText(const plotpoints::Group &group) const
{
    auto name = [this](std::size_t formula) {
        // An index beyond the names gives an empty text rather than a read past the end of the
        // list.
        return formula < std::size_t(m_names.size()) ? m_names[qsizetype(formula)] : QString();
    };
    if (!group.other)
        return name(group.formula);
    return name(group.formula) + QStringLiteral(" and ") + name(*group.other);
}

QString PlotPointsTab::kindText(const plotpoints::Group &group,
                                const calculator::FoundPoint &point) const
{
    return group.other ? QStringLiteral("crossing")
                       : QString::fromLatin1(calculator::pointKindName(point.kind));
}

void PlotPointsTab::fillList()
{
    m_rows.clear();
    // Maps each row to its point: with two points in group 0 and three in group 1, row 2 is the
    // pair (1, 0).
    for (std::size_t g = 0; g < m_found.groups.size(); ++g)
        for (std::size_t i = 0; i < m_found.groups[g].listed.size(); ++i)
            m_rows.emplace_back(g, i);
    // Refilling can move the current cell, which would send pointChosen for a row the user did not
    // pick. The table's signals stay blocked until this method returns.
    const QSignalBlocker quiet(m_list);
    m_list->clearContents();
    m_list->setRowCount(int(m_rows.size()));
    QFont marked = m_list->font();
    marked.setItalic(true);
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const plotpoints::Group &group = m_found.groups[m_rows[std::size_t(row)].first];
        const calculator::FoundPoint &point = group.listed[m_rows[std::size_t(row)].second];
        // A gap spans from x to to, so both ends are shown; a crossing is shown at its one X.
        const bool gap = point.kind == calculator::PointKind::Gap && !group.other;
        const QString x = gap ? numberOf(point.x) + QStringLiteral(" to ") + numberOf(point.to)
                              : numberOf(point.x);
        auto *answer = new QTableWidgetItem(textOf(point.answer));
        // Here the answer text is a message and not a number, so italics and dark red set it
        // apart.
        if (!point.hasAnswer) {
            answer->setFont(marked);
            answer->setForeground(Qt::darkRed);
        }
        const MarkKind mark = group.other ? MarkKind::Crossing : markKindOf(point.kind);
        m_list->setItem(row, KindColumn,
                        new QTableWidgetItem(markIcon(mark), kindText(group, point)));
        m_list->setItem(row, XColumn, new QTableWidgetItem(x));
        m_list->setItem(row, AnswerColumn, answer);
        m_list->setItem(row, FormulaColumn, new QTableWidgetItem(formulaText(group)));
    }
    // The formula column is left out because the last section stretches to fill the width.
    for (const int column : {KindColumn, XColumn, AnswerColumn})
        m_list->resizeColumnToContents(column);
}

// Looks the pair up row by row and gives -1 when the point is not in the list.
int PlotPointsTab::rowOf(std::size_t group, std::size_t index) const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row] == std::pair(group, index))
            return int(row);
    return -1;
}

// As the console writes a point; with several formulas, the formula after a further tab.
QString PlotPointsTab::lineOf(int row) const
{
    const plotpoints::Group &group = m_found.groups[m_rows[std::size_t(row)].first];
    const calculator::FoundPoint &point = group.listed[m_rows[std::size_t(row)].second];
    // A crossing is written out here because its stored kind is still that of a zero of the
    // difference, and pointLine sees only the point, not its group.
    QString line =
        group.other
            ? QStringLiteral("crossing\t%1\t%2").arg(numberOf(point.x), textOf(point.answer))
            : textOf(calculator::pointLine(point));
    if (m_names.size() > 1)
        line += QLatin1Char('\t') + formulaText(group);
    return line;
}

QString PlotPointsTab::selectedText() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection need not come in table order, so the rows are sorted to copy the lines from
    // top to bottom.
    std::sort(rows.begin(), rows.end());
    QString text;
    for (const int row : rows)
        text += lineOf(row) + QLatin1Char('\n');
    return text;
}

bool PlotPointsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedText());
        // Returning true keeps the key from the table, whose own Copy would put just the current
        // cell on the clipboard.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QByteArray PlotPointsTab::csv() const
{
    // Decides both the header and the extra field below, so every line has as many fields as the
    // header.
    const bool several = m_names.size() > 1;
    QByteArray bytes = several ? "Kind,X,To,Answer,Formula\r\n" : "Kind,X,To,Answer\r\n";
    for (const auto &[g, i] : m_rows) {
        const plotpoints::Group &group = m_found.groups[g];
        const calculator::FoundPoint &point = group.listed[i];
        const bool gap = point.kind == calculator::PointKind::Gap && !group.other;
        // The To field is left empty for anything but a gap, which keeps the answer in its column.
        QList<QByteArray> fields{csvField(kindText(group, point)), csvField(numberOf(point.x)),
                                 gap ? csvField(numberOf(point.to)) : QByteArray(),
                                 csvField(textOf(point.answer))};
        if (several)
            fields.append(csvField(formulaText(group)));
        bytes += fields.join(',') + "\r\n";
    }
    return bytes;
}

void PlotPointsTab::exportAsked()
{
    // The CSV is made before the dialog opens, so the file holds the list as it was at the click
    // even if new points arrive while the user chooses a name.
    plotexport::saveCsvAsked(this, QStringLiteral("Export points"), QStringLiteral("points.csv"),
                             QStringLiteral("The list of points"), csv());
}

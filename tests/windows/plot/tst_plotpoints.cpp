#include "dialogtestsupport.h"
#include "editorrig.h"

#include "engine/numbertext.h"
#include "plot/pointfinder.h"
#include "windows/plot/frmplot.h"
#include "windows/plot/plotchart.h"
#include "windows/plot/plotformuladialog.h"
#include "windows/plot/plotpointstab.h"
#include "windows/plot/plottable.h"
#include "windows/plot/plotview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// The curves, the table and the points once all are worked out.
bool settled(FrmPlot &plot, int milliseconds = 10000)
{
    return QTest::qWaitFor(
        [&] { return !plot.busy() && !plot.findingPoints() && !plot.table().busy(); },
        milliseconds);
}

struct Row
{
    QString kind;
    QString x;
    QString answer;
    QString formula;
};

QList<Row> listed(FrmPlot &plot)
{
    QTableWidget &list = plot.points().list();
    QList<Row> rows;
    for (int row = 0; row < list.rowCount(); ++row)
        rows.append({list.item(row, 0)->text(), list.item(row, 1)->text(),
                     list.item(row, 2)->text(), list.item(row, 3)->text()});
    return rows;
}

QString kinds(const QList<Row> &rows)
{
    QStringList all;
    for (const Row &row : rows)
        all.append(row.kind);
    return all.join(QLatin1Char(' '));
}

// The console's lines for the same formula and range, one per point.
QString consoleLines(calculator::Calculator &calculator, const std::string &formula, double from,
                     double to)
{
    QString lines;
    for (const plot::FoundPoint &point : plot::findPoints(calculator, formula, from, to).points)
        lines += QString::fromStdString(plot::pointLine(point)) + QLatin1Char('\n');
    return lines;
}

} // namespace

class TestPlotPoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_watch = std::make_unique<ModalWatch>(); }
    void init() { m_rig = std::make_unique<EditorRig>(); }
    void cleanup() { m_rig.reset(); }

    void theCubicListsItsThreeZerosAndTwoTurnsEachMarked();
    void theListIsTheConsoles_data();
    void theListIsTheConsoles();
    void aGapsCsvRowKeepsItsEnds();
    void marksAndListFollowAZoomAndAPan();
    void aRowOrAMarkChosenPutsTheReadoutThere();
    void ctrlCCopiesTheSelectedRowsAsTabSeparatedText();
    void moreThanTwoHundredPointsListTheFirstAndSayHowManyMore();
    void theCountOfPointsInViewIsWhole();
    void anAddedFormulaIsDrawnNamedTabulatedAndCrossed();
    void addFormulaTakesAStoredFormula();
    void findingThePointsCanBeStopped();
    void aSlowCurvesPointsAreSearchedTogetherTakingItsAnswers();
    void aCurveTooFastForThePlotIsNotListedAndSaysSo();

private:
    std::unique_ptr<FrmPlot> plot(const std::string &formula, const char *from = "-10",
                                  const char *to = "10")
    {
        auto made = std::make_unique<FrmPlot>(m_rig->calculator, formula,
                                              calculator::Variables{"X=", "Y=", "Z="}, 1);
        made->setModal(false);
        made->show();
        if (QByteArray(from) != "-10" || QByteArray(to) != "10") {
            settled(*made);
            child<QLineEdit>(*made, "From")->setText(QLatin1String(from));
            child<QLineEdit>(*made, "To")->setText(QLatin1String(to));
            made->draw();
        }
        if (!settled(*made))
            qWarning("the plot's points are still being worked out");
        // Laid out for what it shows, so that its pixels are where the screen has them.
        if (!QTest::qWaitFor([&] { return !made->chart().replotPending(); }))
            qWarning("the chart is still being laid out");
        return made;
    }

    std::unique_ptr<ModalWatch> m_watch;
    std::unique_ptr<EditorRig> m_rig;
};

void TestPlotPoints::theCubicListsItsThreeZerosAndTwoTurnsEachMarked()
{
    auto shown = plot("X^3-3*X+1");
    const QList<Row> rows = listed(*shown);
    QCOMPARE(kinds(rows), QStringLiteral("zero maximum zero minimum zero"));
    const double zeros[] = {-1.87938524157182, 0.347296355333861, 1.53208888623796};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(rows[2 * i].x.toDouble() - zeros[i]) < 1e-12, qPrintable(rows[2 * i].x));
    QCOMPARE(rows[1].x, QStringLiteral("-1"));
    QCOMPARE(rows[1].answer, QStringLiteral("3"));
    QCOMPARE(rows[3].x, QStringLiteral("1"));
    QCOMPARE(rows[3].answer, QStringLiteral("-1"));
    QVERIFY(shown->points().list().isColumnHidden(3)); // one formula: no Formula column
    QCOMPARE(shown->points().status(), QStringLiteral("5 points in view."));

    // Each point marked where it lies, by a series of its kind.
    const std::vector<PlotChart::Mark> &marks = shown->chart().marks();
    QCOMPARE(marks.size(), std::size_t(5));
    QCOMPARE(marks[1].kind, MarkKind::Maximum);
    QCOMPARE(*marks[1].value, 3.0);
    QCOMPARE(marks[3].kind, MarkKind::Minimum);
    QCOMPARE(shown->chart().markPoints(MarkKind::Zero).size(), 3);
    QCOMPARE(shown->chart().markPoints(MarkKind::Maximum), QList<QPointF>({{-1, 3}}));
    QCOMPARE(shown->chart().markPoints(MarkKind::Minimum), QList<QPointF>({{1, -1}}));
    // Each kind of the finder has a shape of its own.
    const MarkKind kinds[] = {MarkKind::Zero, MarkKind::Minimum, MarkKind::Maximum,
                              MarkKind::Pole, MarkKind::Jump,    MarkKind::Gap};
    for (std::size_t a = 0; a < std::size(kinds); ++a)
        for (std::size_t b = a + 1; b < std::size(kinds); ++b)
            QVERIFY(markPath(kinds[a]) != markPath(kinds[b]));
}

// The window finds the points as the console does, on the same grid; a gap or a pole is
// marked on the X axis.
void TestPlotPoints::theListIsTheConsoles_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("kinds");
    QTest::newRow("a gap") << "LOG X" << -10 << 10 << "gap zero";
    QTest::newRow("a pole") << "1/(X-1)" << -10 << 10 << "pole";
    QTest::newRow("poles and zeros")
        << "tan(X)" << -360 << 360 << "zero pole zero pole zero pole zero pole zero";
    QTest::newRow("two zeros within a grid step")
        << "(X-0.5001)*(X-0.5004)" << -2 << 2 << "zero minimum zero";
    QTest::newRow("a pole beside a one-point gap")
        << "sec(X)" << 0 << 360 << "gap pole maximum pole";
}

void TestPlotPoints::theListIsTheConsoles()
{
    QFETCH(QString, formula);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, kinds);
    auto shown = plot(formula.toStdString(), QByteArray::number(from), QByteArray::number(to));
    QCOMPARE(::kinds(listed(*shown)), kinds);
    PlotPointsTab &points = shown->points();
    points.list().selectAll();
    QCOMPARE(points.selectedText(),
             consoleLines(m_rig->calculator, formula.toStdString(), from, to));
    const PlotChart &chart = shown->chart();
    for (const PlotChart::Mark &mark : chart.marks())
        if (mark.kind == MarkKind::Pole || mark.kind == MarkKind::Gap)
            QCOMPARE(chart.markPosition(mark).y(), chart.positionOf({0, 0}).y());
}

void TestPlotPoints::aGapsCsvRowKeepsItsEnds()
{
    auto shown = plot("LOG X");
    PlotPointsTab &points = shown->points();
    const QList<Row> rows = listed(*shown);
    QCOMPARE(kinds(rows), QStringLiteral("gap zero"));
    QCOMPARE(rows[0].x, QStringLiteral("-10 to 0"));
    QCOMPARE(rows[1].x, QStringLiteral("1"));
    const QByteArray csv = points.csv();
    QVERIFY2(csv.startsWith("Kind,X,To,Answer\r\ngap,-10,0,"), csv.constData());
    QVERIFY2(csv.endsWith("\r\nzero,1,,0\r\n"), csv.constData());
    QCOMPARE(csv.count("\r\n"), 3);
}

void TestPlotPoints::marksAndListFollowAZoomAndAPan()
{
    auto shown = plot("X^2-2");
    QCOMPARE(kinds(listed(*shown)), QStringLiteral("zero minimum zero"));
    PlotView &view = shown->view();
    PlotChart &chart = shown->chart();
    // Closely around the zero on the right: only it is in view.
    view.zoomAround(chart.positionOf({std::sqrt(2.0), 0}), 0.05);
    QTRY_COMPARE(kinds(listed(*shown)), QStringLiteral("zero"));
    QVERIFY(settled(*shown));
    QCOMPARE(listed(*shown)[0].x, QStringLiteral("1.4142135623731"));
    QCOMPARE(chart.marks().size(), std::size_t(1));
    QCOMPARE(chart.markPoints(MarkKind::Minimum).size(), 0);
    // Panned to the right, away from every point.
    view.panBy({-chart.plotArea().width() * 2, 0});
    QTRY_COMPARE(listed(*shown).size(), 0);
    QVERIFY(settled(*shown));
    QVERIFY(chart.marks().empty());
    QCOMPARE(shown->points().status(), QStringLiteral("No points in view."));
}

void TestPlotPoints::aRowOrAMarkChosenPutsTheReadoutThere()
{
    auto shown = plot("X^2-2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QTableWidget &list = shown->points().list();
    const QRect minimum = list.visualItemRect(list.item(1, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, minimum.center());
    QCOMPARE(shown->readout(), QStringLiteral("X = 0   answer = -2"));
    QCOMPARE(shown->chart().marker(), QPointF(0, -2));

    // A click on the right zero's mark, on the Plot tab: its row is chosen too.
    const PlotChart::Mark zero = shown->chart().marks().at(2);
    QCOMPARE(zero.kind, MarkKind::Zero);
    const QPoint at = shown->chart().markPosition(zero).toPoint();
    QTest::mouseClick(&shown->view(), Qt::LeftButton, {}, at + QPoint(2, 1));
    QVERIFY2(shown->readout().startsWith(QStringLiteral("X = 1.4142135623731   answer = ")),
             qPrintable(shown->readout()));
    QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list.selectionModel()->selectedRows().front().row(), 2);
    // Away from every mark a click chooses nothing.
    const QList<QModelIndex> before = list.selectionModel()->selectedRows();
    QTest::mouseClick(&shown->view(), Qt::LeftButton, {},
                      shown->chart().positionOf({-5, 20}).toPoint());
    QCOMPARE(list.selectionModel()->selectedRows(), before);
}

void TestPlotPoints::ctrlCCopiesTheSelectedRowsAsTabSeparatedText()
{
    auto shown = plot("X^2-2");
    QTableWidget &list = shown->points().list();
    list.clearSelection();
    list.selectRow(2);
    list.selectionModel()->select(list.model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::clipboard()->clear();
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    const QStringList console =
        consoleLines(m_rig->calculator, "X^2-2", -10, 10).split(QLatin1Char('\n'));
    // In the list's order, whatever the order they were selected in.
    QCOMPARE(QApplication::clipboard()->text(), console[0] + "\n" + console[2] + "\n");
    QVERIFY(console[0].startsWith(QStringLiteral("zero\t-1.4142135623731\t")));
}

void TestPlotPoints::moreThanTwoHundredPointsListTheFirstAndSayHowManyMore()
{
    auto shown = plot("sin(X*1000)");
    const std::size_t all =
        plot::findPoints(m_rig->calculator, "sin(X*1000)", -10, 10).points.size();
    QVERIFY(all > 200);
    QCOMPARE(shown->points().list().rowCount(), 200);
    QCOMPARE(shown->points().status(),
             QStringLiteral("%1 points in view. sin(X*1000) has %2 more points in view than "
                            "the 200 listed.")
                 .arg(all)
                 .arg(all - 200));
    QCOMPARE(shown->chart().marks().size(), std::size_t(200));
}

// The count says how many are in view, whatever the list holds, in words that fit it.
void TestPlotPoints::theCountOfPointsInViewIsWhole()
{
    PlotPointsTab tab;
    tab.setFormulas({QStringLiteral("sin(X*1000)")});
    const struct
    {
        std::size_t listed, more;
        const char *status;
    } cases[] = {
        {0, 0, "No points in view."},
        {1, 0, "1 point in view."},
        {200, 1, "201 points in view. sin(X*1000) has 1 more point in view than the 200 listed."},
        {200, 7, "207 points in view. sin(X*1000) has 7 more points in view than the 200 listed."},
    };
    for (const auto &c : cases) {
        plotpoints::Found found;
        plotpoints::Group group;
        group.listed.assign(c.listed, plot::FoundPoint{plot::PointKind::Zero, 0, 0, "0"});
        group.more = c.more;
        found.groups.push_back(group);
        tab.showFound(found);
        QCOMPARE(tab.status(), QString::fromLatin1(c.status));
    }
}

void TestPlotPoints::anAddedFormulaIsDrawnNamedTabulatedAndCrossed()
{
    auto shown = plot("X^3-3*X+1");
    PlotChart &chart = shown->chart();
    QVERIFY(chart.legendNames().isEmpty());
    QVERIFY(shown->addFormula("X^2-2"));
    QVERIFY(settled(*shown));

    // Both drawn, each in its own colour, and named in the legend.
    QCOMPARE(chart.curveCount(), std::size_t(2));
    QVERIFY(chart.curveColour(0) != chart.curveColour(1));
    for (std::size_t curve : {0, 1}) {
        QVERIFY(chart.drawnLines(curve).front().size() > 100);
        QCOMPARE(chart.curveGraph(curve)->pen().color(), chart.curveColour(curve));
    }
    QCOMPARE(chart.legendNames(), QStringList({"X^3-3*X+1", "X^2-2"}));

    // One answer column per formula.
    PlotTable &table = shown->table();
    table.setRange(1, 3);
    child<QLineEdit>(table, "Step")->setText(QStringLiteral("1"));
    table.fill();
    QVERIFY(settled(*shown));
    QCOMPARE(table.csv(), QByteArray("X,X^3-3*X+1,X^2-2\r\n1,-1,-1\r\n2,3,2\r\n3,19,7\r\n"));
    auto *grid = child<QTableWidget>(table, "Table");
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("X^2-2"));
    QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("7"));

    // Each formula's points, then where they cross: (X-1)(X^2-3) = 0.
    const QList<Row> rows = listed(*shown);
    QCOMPARE(kinds(rows), QStringLiteral("zero maximum zero minimum zero zero minimum zero "
                                         "crossing crossing crossing"));
    QCOMPARE(rows[5].formula, QStringLiteral("X^2-2"));
    const double crossings[] = {-std::sqrt(3.0), 1, std::sqrt(3.0)};
    for (int i = 0; i < 3; ++i) {
        const Row &crossing = rows[8 + i];
        QCOMPARE(crossing.formula, QStringLiteral("X^3-3*X+1 and X^2-2"));
        QVERIFY2(std::abs(crossing.x.toDouble() - crossings[i]) < 1e-12, qPrintable(crossing.x));
        // Answered as both formulas answer there.
        const double x = crossing.x.toDouble();
        QVERIFY(std::abs(crossing.answer.toDouble() - (x * x - 2)) < 1e-12);
    }
    QCOMPARE(rows[9].x, QStringLiteral("1"));
    QCOMPARE(rows[9].answer, QStringLiteral("-1"));
    QVERIFY(!shown->points().list().isColumnHidden(3));
    QCOMPARE(chart.markPoints(MarkKind::Crossing).size(), 3);
    QVERIFY(shown->points().csv().startsWith("Kind,X,To,Answer,Formula\r\n"));
    // The first formula is still the one the window was opened with.
    QCOMPARE(shown->formula(), std::string("X^3-3*X+1"));
}

void TestPlotPoints::addFormulaTakesAStoredFormula()
{
    m_rig->store.FormulaSlots[5] = "X^2-2";
    auto shown = plot("X");
    QString offered;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PlotFormulaDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *stored = child<QComboBox>(*dialog, "StoredFormula");
        offered = stored->itemText(1);
        QTest::keyClick(stored, Qt::Key_Down);
        dialog->accept();
    });
    QTest::mouseClick(child<QPushButton>(*shown, "AddFormula"), Qt::LeftButton);
    QCOMPARE(offered, QStringLiteral("#5  X^2-2"));
    QCOMPARE(shown->formulaCount(), std::size_t(2));
    QCOMPARE(shown->chart().curveName(1), QStringLiteral("X^2-2"));
    QVERIFY(settled(*shown));
    // X and X^2-2 cross where X^2-X-2 = 0.
    QStringList crossings;
    for (const Row &row : listed(*shown))
        if (row.kind == QStringLiteral("crossing"))
            crossings.append(row.x);
    QCOMPARE(crossings, QStringList({"-1", "2"}));
}

// Esc stops the search for points once the curve is drawn; the window stays open.
void TestPlotPoints::findingThePointsCanBeStopped()
{
    std::string slow = "sin(X)*cos(X)";
    for (int i = 1; i < 200; ++i)
        slow += "+sin(X)*cos(X)";
    m_rig->store.FormulaSlots[3] = slow;
    auto shown = std::make_unique<FrmPlot>(m_rig->calculator, "f(3,X)",
                                           calculator::Variables{"X=", "Y=", "Z="}, 1);
    shown->setModal(false);
    shown->show();
    QTRY_VERIFY_WITH_TIMEOUT(shown->findingPoints(), 20000);
    QCOMPARE(shown->points().status(), QStringLiteral("Finding the points\u2026"));
    QTest::keyClick(&shown->view(), Qt::Key_Escape);
    QTRY_VERIFY(!shown->findingPoints());
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->points().status(),
             QStringLiteral("Stopped: the list shows the points found before."));
}

// A slow formula's points are searched on the window's threads at once, the searches taking
// the curve's answers where they are its X (the curve follows each riser of a staircase some
// way down): the points are the staircase's, as the console finds them, and fewer X are
// worked out than looked at.
void TestPlotPoints::aSlowCurvesPointsAreSearchedTogetherTakingItsAnswers()
{
    std::string slow = "sin(X)*cos(X)";
    for (int i = 1; i < 80; ++i)
        slow += "+sin(X)*cos(X)";
    m_rig->store.FormulaSlots[3] = slow;
    m_rig->store.FormulaSlots[2] = "f(3,X)+f(3,X)+f(3,X)+f(3,X)+f(3,X)+f(3,X)";
    auto shown = plot("f(2,X)");
    // Slow by design: the wait leaves room for a slow machine or sanitizers.
    QVERIFY(settled(*shown, 60000));
    QVERIFY(shown->curve().secondsPerPoint > plot::kSpreadPointSeconds);
    // The calls round X to whole numbers: a riser at each half, taking the answer of its even
    // side, and the one flat stretch at 0, one zero.
    plot::PointEvaluator evaluator(m_rig->calculator, "f(2,X)", "0", "0");
    QString expected;
    for (int k = -10; k < 10; ++k) {
        const double riser = k + 0.5;
        const int even = std::lround(riser / 2) * 2 == int(std::floor(riser)) ? k : k + 1;
        expected += QStringLiteral("jump\t%1\t%2\n")
                        .arg(QString::fromStdString(engine::numberText(riser)),
                             QString::fromStdString(evaluator.at(even).answer));
        if (k == -1)
            expected += QStringLiteral("zero\t0\t0\n");
    }
    PlotPointsTab &points = shown->points();
    points.list().selectAll();
    QCOMPARE(points.selectedText(), expected);
    QVERIFY2(
        shown->pointsRefined() < shown->pointsLooked(),
        qPrintable(
            QStringLiteral("%1 of %2").arg(shown->pointsRefined()).arg(shown->pointsLooked())));
}

// Where the curve turns far faster than the plot's grid follows, no point is made up: the
// line under the plot and the list say once that the view is too wide; a narrower one lists
// the points.
void TestPlotPoints::aCurveTooFastForThePlotIsNotListedAndSaysSo()
{
    auto shown = plot("sin(X*10^6)", "-1000000", "1000000");
    const QString note = QStringLiteral(
        "The view is too wide to list every point of sin(X*10^6); zoom in to see them.");
    QVERIFY2(shown->summary().endsWith(QLatin1Char('\n') + note), qPrintable(shown->summary()));
    QVERIFY2(shown->points().status().endsWith(note), qPrintable(shown->points().status()));
    QCOMPARE(kinds(listed(*shown)), QStringLiteral("zero"));
    child<QLineEdit>(*shown, "From")->setText(QStringLiteral("0"));
    child<QLineEdit>(*shown, "To")->setText(QStringLiteral("0.001"));
    shown->draw();
    QVERIFY(settled(*shown));
    QVERIFY2(!shown->summary().contains(note), qPrintable(shown->summary()));
    QVERIFY(listed(*shown).size() > 2);
}

QTEST_MAIN(TestPlotPoints)
#include "tst_plotpoints.moc"

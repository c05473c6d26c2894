#include "dialogtestsupport.h"
#include "editorrig.h"

#include "calculator/table.h"
#include "windows/frmplot.h"
#include "windows/plottable.h"
#include "windows/plotview.h"

#include <QChart>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QValueAxis>
#include <algorithm>

#include <memory>

namespace {

QValueAxis *axis(FrmPlot &plot, Qt::Orientation orientation)
{
    return qobject_cast<QValueAxis *>(plot.view().chart()->axes(orientation).front());
}

QList<QPointF> drawnPoints(FrmPlot &plot)
{
    QList<QPointF> points;
    for (QAbstractSeries *series : plot.view().chart()->series())
        if (auto *xy = qobject_cast<QXYSeries *>(series))
            points += xy->points();
    return points;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFrmPlot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_watch = std::make_unique<ModalWatch>(); }
    void init() { m_rig = std::make_unique<EditorRig>(); }
    void cleanup() { m_rig.reset(); }

    void plotButtonOpensThePlotOfTheWorkingText();
    void yAndZComeFromTheValueBoxes();
    void theChartGetsTheCurveAsFineAsItsPixels();
    void pointsWithoutAnAnswerAreLeftOutAndSummed();
    void wheelZoomsAroundThePointerAndResetGoesBack();
    void pointerReadoutFollowsTheMouse();
    void tableListsXAndAnswers();
    void exportsWriteReadableFiles();
    void everyBoxHasAnAccessibleName();
    void aMinimisedPlotComesBack();

private:
    std::unique_ptr<FrmPlot> plot(const std::string &formula,
                                  const calculator::Variables &values = {"X=", "Y=", "Z="})
    {
        auto made = std::make_unique<FrmPlot>(m_rig->calculator, formula, values, 1);
        // Shown without blocking, so the watch over modal windows leaves it be; the Plot
        // button's own modal opening has a test of its own.
        made->setModal(false);
        made->show();
        return made;
    }

    std::unique_ptr<ModalWatch> m_watch;
    std::unique_ptr<EditorRig> m_rig;
};

// The working text goes to the plot unsaved; the slot shown names the window.
void TestFrmPlot::plotButtonOpensThePlotOfTheWorkingText()
{
    m_rig->store.FormulaSlots[2] = "7";
    FrmFormula &editor = m_rig->editor;
    editor.show();
    child<QScrollBar>(editor, "HScroll")->setValue(2);
    child<QLineEdit>(editor, "TxtFormula")->setText(QStringLiteral("X^2-2"));
    bool opened = false;
    m_watch->closeNext([&](QWidget *window) {
        auto *shown = qobject_cast<FrmPlot *>(window);
        QVERIFY(shown);
        opened = true;
        QCOMPARE(shown->windowTitle(), QStringLiteral("Plot #2"));
        QCOMPARE(shown->formula(), std::string("X^2-2"));
        QVERIFY(shown->summary().startsWith(QStringLiteral("All ")));
    });
    QTest::mouseClick(child<QPushButton>(editor, "CmdPlot"), Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(m_rig->store.FormulaSlots[2], std::string("7"));
    QVERIFY(m_rig->reporter.messages.empty());
}

// The curve is handed to the chart thinned to its pixel columns, never coarser: a parabola
// must not come out as a few straight lines.
void TestFrmPlot::theChartGetsTheCurveAsFineAsItsPixels()
{
    auto shown = plot("X^2-2");
    QList<QPointF> points = drawnPoints(*shown);
    std::sort(points.begin(), points.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    QVERIFY(points.size() > 500);
    for (qsizetype i = 1; i < points.size(); ++i)
        QVERIFY2(points[i].x() - points[i - 1].x() < 20.0 / 500,
                 qPrintable(QString::number(points[i - 1].x())));
    for (const QPointF &point : points)
        QVERIFY(qAbs(point.y() - (point.x() * point.x() - 2)) < 1e-9);
}

void TestFrmPlot::yAndZComeFromTheValueBoxes()
{
    m_rig->calculator.setAns("3");
    auto shown = plot("X+Y*Z", {"X=", "2", "0.5"});
    std::size_t sampled = 0;
    for (const calculator::CurvePiece &piece : shown->curve().pieces)
        sampled += piece.size();
    QVERIFY(sampled > 1000); // at least one a pixel column; the chart gets them thinned
    const QList<QPointF> points = drawnPoints(*shown);
    QVERIFY(!points.isEmpty());
    for (const QPointF &point : points)
        QVERIFY(qAbs(point.y() - (point.x() + 1)) < 1e-9);
    QCOMPARE(m_rig->calculator.ans(), std::string("3"));
    // A box still showing its prompt puts "Y=" into the formula: no point has an answer, and
    // no message box appears.
    auto prompted = plot("X+Y");
    QVERIFY(drawnPoints(*prompted).isEmpty());
    QVERIFY(prompted->summary().contains(QStringLiteral("points have no answer")));
    QVERIFY(m_rig->reporter.messages.empty());
}

void TestFrmPlot::pointsWithoutAnAnswerAreLeftOutAndSummed()
{
    auto logs = plot("LOG X");
    for (const QPointF &point : drawnPoints(*logs))
        QVERIFY(point.x() > 0);
    QVERIFY2(logs->summary().contains(QStringLiteral("points have no answer. First message, "
                                                     "at X=-10:")),
             qPrintable(logs->summary()));
    // tan X: no series runs across a pole.
    auto tangent = plot("tan X");
    child<QLineEdit>(*tangent, "From")->setText(QStringLiteral("-180"));
    child<QLineEdit>(*tangent, "To")->setText(QStringLiteral("180"));
    tangent->draw();
    for (QAbstractSeries *series : tangent->view().chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(series))
            for (qsizetype i = 1; i < line->count(); ++i)
                for (double pole : {-90.0, 90.0})
                    QVERIFY(!(line->at(i - 1).x() < pole && line->at(i).x() > pole));
    QVERIFY(axis(*tangent, Qt::Vertical)->max() < 100);
}

void TestFrmPlot::wheelZoomsAroundThePointerAndResetGoesBack()
{
    auto shown = plot("X^2-2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    PlotView &view = shown->view();
    QChart *chart = view.chart();
    const QPointF pixel = chart->plotArea().center() + QPointF(60, -30);
    const QPointF under = chart->mapToValue(pixel);
    const double low = axis(*shown, Qt::Vertical)->min();
    view.zoomAround(pixel, 0.5);
    // The value under the pointer stays where it was; the ranges halve around it.
    QCOMPARE(axis(*shown, Qt::Horizontal)->min(), under.x() - (under.x() + 10) / 2);
    QCOMPARE(axis(*shown, Qt::Horizontal)->max(), under.x() + (10 - under.x()) / 2);
    QCOMPARE(axis(*shown, Qt::Vertical)->min(), under.y() - (under.y() - low) / 2);
    const double left = axis(*shown, Qt::Horizontal)->min();
    view.panBy({50, 0});
    QVERIFY(axis(*shown, Qt::Horizontal)->min() < left);
    QTest::mouseClick(child<QPushButton>(*shown, "Reset"), Qt::LeftButton);
    QCOMPARE(axis(*shown, Qt::Horizontal)->min(), -10.0);
    QCOMPARE(axis(*shown, Qt::Horizontal)->max(), 10.0);
}

void TestFrmPlot::pointerReadoutFollowsTheMouse()
{
    auto shown = plot("X*2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    PlotView &view = shown->view();
    const QPoint at =
        view.mapFromScene(view.chart()->mapToScene(view.chart()->mapToPosition({1.5, 0})));
    QTest::mouseMove(view.viewport(), at);
    QTRY_VERIFY(child<QLabel>(*shown, "Readout")->text().startsWith(QStringLiteral("X = 1.")));
    QVERIFY(child<QLabel>(*shown, "Readout")->text().contains(QStringLiteral("answer at X: ")));
}

void TestFrmPlot::tableListsXAndAnswers()
{
    auto shown = plot("LOG X");
    PlotTable &table = shown->table();
    table.setRange(-1, 1);
    child<QLineEdit>(table, "Step")->setText(QStringLiteral("0.5"));
    QTest::mouseClick(child<QPushButton>(table, "Fill"), Qt::LeftButton);
    QCOMPARE(table.csv(), QByteArray("X,Answer\r\n-1,\r\n-0.5,\r\n0,\r\n0.5,-0.301029995663981\r\n"
                                     "1,0\r\n"));
    auto *grid = child<QTableWidget>(table, "Table");
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("no answer"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral("0"));
    child<QLineEdit>(table, "Step")->setText(QStringLiteral("0"));
    QTest::mouseClick(child<QPushButton>(table, "Fill"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 5);
    QVERIFY(!child<QLabel>(table, "TableStatus")->text().isEmpty());
}

void TestFrmPlot::exportsWriteReadableFiles()
{
    QTemporaryDir folder;
    auto shown = plot("X^2-2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QString reason;
    const QString png = folder.filePath(QStringLiteral("plot.png"));
    QVERIFY2(shown->exportPng(png, reason), qPrintable(reason));
    const QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), shown->view().size() * shown->view().devicePixelRatio());
    const QString svg = folder.filePath(QStringLiteral("plot.svg"));
    QVERIFY2(shown->exportSvg(svg, reason), qPrintable(reason));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QVERIFY(readAll(svg).contains("<svg"));
    const QString csv = folder.filePath(QStringLiteral("table.csv"));
    QVERIFY2(shown->table().exportCsv(csv, reason), qPrintable(reason));
    QCOMPARE(readAll(csv), shown->table().csv());
    QVERIFY(readAll(csv).startsWith("X,Answer\r\n-10,98\r\n"));
    // Only the finished files are left, nothing half written beside them.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    QVERIFY(!shown->exportPng(folder.filePath(QStringLiteral("missing/plot.png")), reason));
    QVERIFY(!reason.isEmpty());
    // A file no one may write is not replaced, by root neither, and the reason says so.
    QVERIFY(QFile::setPermissions(png, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QVERIFY(!shown->exportPng(png, reason));
    QVERIFY2(reason.contains(QStringLiteral("write-protected")), qPrintable(reason));
    QVERIFY(QImage(png) == image);
}

// Buttons and labels are named after their captions; the boxes, the chart and the table
// have none and are named for screen readers.
void TestFrmPlot::everyBoxHasAnAccessibleName()
{
    auto shown = plot("X");
    QList<QWidget *> controls;
    for (QLineEdit *box : shown->findChildren<QLineEdit *>())
        controls.append(box);
    for (QAbstractScrollArea *area : shown->findChildren<QAbstractScrollArea *>())
        if (!qobject_cast<QHeaderView *>(area)) // read out by their captions
            controls.append(area);
    for (QWidget *control : controls)
        QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
}

void TestFrmPlot::aMinimisedPlotComesBack()
{
    auto shown = plot("X");
    shown->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!(shown->windowState() & Qt::WindowMinimized));
}

QTEST_MAIN(TestFrmPlot)
#include "tst_frmplot.moc"

#include "dialogtestsupport.h"
#include "editorrig.h"

#include "calculator/table.h"
#include "engine/numbertext.h"
#include "windows/frmplot.h"
#include "windows/plotbusy.h"
#include "windows/plotchart.h"
#include "windows/plottable.h"
#include "windows/plotview.h"

#include <QCategoryAxis>
#include <QChart>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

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
    for (QAbstractSeries *series : plot.chart().curveSeries())
        if (auto *xy = qobject_cast<QXYSeries *>(series))
            points += xy->points();
    return points;
}

// The plot and its table once their points are worked out.
bool settled(FrmPlot &plot)
{
    return QTest::qWaitFor([&] { return !plot.busy() && !plot.table().busy(); }, 10000);
}

// A formula text repeated count times, joined by +.
std::string sumOf(const std::string &term, int count)
{
    std::string sum = term;
    for (int i = 1; i < count; ++i)
        sum += "+" + term;
    return sum;
}

// How many of the X values have the curve drawn in their pixel column of the rendered chart.
int drawnColumns(FrmPlot &plot, const QList<double> &xs)
{
    PlotView &view = plot.view();
    PlotChart &chart = plot.chart();
    // As the user sees it: once the chart has laid itself out for what it was given.
    QTest::qWait(20);
    const QImage image = view.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRectF area = chart.plotArea();
    int inked = 0;
    for (const double x : xs) {
        const QPoint column = view.mapFromScene(chart.mapToScene(chart.positionOf({x, 0})));
        bool found = false;
        for (int row = int(area.top()) + 1; row < int(area.bottom()) && !found; ++row) {
            const QColor colour = image.pixelColor(int(column.x() * ratio), int(row * ratio));
            found = colour.blue() > 120 && colour.red() < 80 && colour.green() < 120;
        }
        inked += found;
    }
    return inked;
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
    void theReadoutTracesTheCurve();
    void tableListsXAndAnswers();
    void exportsWriteReadableFiles();
    void everyBranchOfTanIsDrawnWhateverTheOrderOfDrawZoomAndReset();
    void theAxesAreTickedOnRoundNumbersWithZeroLines();
    void aSlowFormulaNeverHoldsUpTheWindowAndCanBeStopped();
    void aLongMessageNeverWidensTheWindowBeyondTheScreen();
    void theWindowFitsASmallScreen();
    void formulaAndMessageTextIsShownAsPlainText();
    void rangesTheCalculatorCannotWorkWithAreRefused();
    void theBoxesAndTheTableFollowTheView();
    void eachSlotKeepsItsRangesForTheRun();
    void everyMnemonicNamesOneControlAndTheChartHasTheFocus();
    void everyBoxHasAnAccessibleName();
    void aMinimisedPlotComesBack();
    void answersUpToTheLargestNumberArePlotted();

private:
    std::unique_ptr<FrmPlot> plot(const std::string &formula,
                                  const calculator::Variables &values = {"X=", "Y=", "Z="})
    {
        auto made = std::make_unique<FrmPlot>(m_rig->calculator, formula, values, 1);
        // Shown without blocking, so the watch over modal windows leaves it be; the Plot
        // button's own modal opening has a test of its own.
        made->setModal(false);
        made->show();
        if (!settled(*made))
            qWarning("the plot's points are still being worked out");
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
        QTRY_VERIFY(shown->summary().startsWith(QStringLiteral("All ")));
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

// The marker sits on the curve at the pointer's X, rounded to what a pixel tells apart; the
// line gives the answer as the calculator writes it, follows the keys and a zoom, and is
// cleared once the pointer leaves the plot area.
void TestFrmPlot::theReadoutTracesTheCurve()
{
    auto shown = plot("X*2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    PlotView &view = shown->view();
    PlotChart &chart = shown->chart();
    static const QRegularExpression line(QStringLiteral("^X = (\\S+)   answer = (\\S+)$"));
    auto shownX = [&] { return line.match(shown->readout()).captured(1); };
    const QPoint at = view.mapFromScene(chart.mapToScene(chart.positionOf({1.5, 0})));
    QTest::mouseMove(view.viewport(), at);
    QTRY_VERIFY(line.match(shown->readout()).hasMatch());
    // A pixel is about 0.03 wide: two decimals at most tell it apart.
    const QString first = shownX();
    QVERIFY2(qAbs(first.toDouble() - 1.5) < 0.05 && first.size() <= 4, qPrintable(first));
    QCOMPARE(line.match(shown->readout()).captured(2), QString::number(2 * first.toDouble()));
    QCOMPARE(chart.marker(), QPointF(first.toDouble(), 2 * first.toDouble()));

    const double pixel = 20 / chart.plotArea().width();
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTRY_VERIFY(shownX() != first);
    QVERIFY(qAbs(shownX().toDouble() - first.toDouble() - pixel) <= 0.011);
    const QString stepped = shownX();

    // A zoom keeps the marker's column, so its X moves towards the middle.
    view.zoomAround(chart.plotArea().center(), 0.5);
    QTRY_VERIFY(shownX() != stepped);
    QVERIFY(qAbs(shownX().toDouble() - stepped.toDouble() / 2) < 0.01);
    QCOMPARE(chart.marker()->y(), 2 * shownX().toDouble());

    QTest::mouseMove(view.viewport(), QPoint(2, 2));
    QTRY_VERIFY(shown->readout().isEmpty());
    QVERIFY(!chart.marker());
}

void TestFrmPlot::tableListsXAndAnswers()
{
    auto shown = plot("LOG X");
    PlotTable &table = shown->table();
    table.setRange(-1, 1);
    child<QLineEdit>(table, "Step")->setText(QStringLiteral("0.5"));
    QTest::mouseClick(child<QPushButton>(table, "Fill"), Qt::LeftButton);
    QVERIFY(settled(*shown));
    // The header names the formula, quoted where it holds a comma.
    QCOMPARE(table.csv(), QByteArray("X,LOG X\r\n-1,\r\n-0.5,\r\n0,\r\n0.5,-0.301029995663981\r\n"
                                     "1,0\r\n"));
    auto *grid = child<QTableWidget>(table, "Table");
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("no answer"));
    QCOMPARE(grid->item(4, 1)->text(), QStringLiteral("0"));
    // A step that gives no table keeps the rows and says why, in the console's words.
    const struct
    {
        const char *from, *to, *step, *status;
    } refused[] = {
        {"-1", "1", "0", "The step must not be 0."},
        {"-1", "1", "-0.5", "The step leads away from TO."},
        {"1", "2", "1E-16",
         "The step 1E-16 is below 1E-14, the smallest that gives distinct X values here."},
        {"0", "100000", "0.5", "That makes 200001 rows; the table holds at most 10000."},
        {"0", "1E-310", "1E-312",
         "The range from 0 to 1E-310 is too narrow: X values closer than 1E-307 cannot be told "
         "apart, as numbers below it keep fewer than 15 digits."},
    };
    for (const auto &c : refused) {
        child<QLineEdit>(table, "Table from")->setText(QString::fromLatin1(c.from));
        child<QLineEdit>(table, "Table to")->setText(QString::fromLatin1(c.to));
        child<QLineEdit>(table, "Step")->setText(QString::fromLatin1(c.step));
        QTest::mouseClick(child<QPushButton>(table, "Fill"), Qt::LeftButton);
        QVERIFY(settled(*shown));
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(child<QLabel>(table, "TableStatus")->text(), QString::fromLatin1(c.status));
    }
    auto called = plot("f(1,X)");
    QVERIFY(called->table().csv().startsWith("X,\"f(1,X)\"\r\n"));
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
    // White, with the formula as a title line above the chart.
    QCOMPARE(image.width(), shown->view().width() * shown->view().devicePixelRatio());
    QVERIFY(image.height() > shown->view().height() * shown->view().devicePixelRatio());
    for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(image.pixelColor(corner), QColor(Qt::white));
    const QString svg = folder.filePath(QStringLiteral("plot.svg"));
    QVERIFY2(shown->exportSvg(svg, reason), qPrintable(reason));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    const QByteArray drawing = readAll(svg);
    QVERIFY(drawing.contains("<title>X^2-2</title>"));
    QVERIFY(drawing.contains(">X^2-2</text>"));
    // The parabola is one path of the curve's colour, not a line per pair of points.
    static const QRegularExpression curve(
        QStringLiteral("stroke=\"#0046a0\"[^>]*>\\s*<path[^>]*d=\"([^\"]*)\""));
    QList<QString> paths;
    for (const QRegularExpressionMatch &match : curve.globalMatch(QString::fromUtf8(drawing)))
        paths.append(match.captured(1));
    QCOMPARE(paths.size(), 1);
    QVERIFY(paths.front().count(QLatin1Char('L')) > 500);
    const QString csv = folder.filePath(QStringLiteral("table.csv"));
    QVERIFY2(shown->table().exportCsv(csv, reason), qPrintable(reason));
    QCOMPARE(readAll(csv), shown->table().csv());
    QVERIFY(readAll(csv).startsWith("X,X^2-2\r\n-10,98\r\n"));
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

// Near its poles tan reaches 1E+15; the chart is handed only what lies near the shown range,
// so none of its branches is dropped, however the view got there.
void TestFrmPlot::everyBranchOfTanIsDrawnWhateverTheOrderOfDrawZoomAndReset()
{
    auto shown = plot("tan(X)");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QList<double> branches{-315, -180, 0, 180, 315};
    auto drawRange = [&](const char *from, const char *to) {
        child<QLineEdit>(*shown, "From")->setText(QLatin1String(from));
        child<QLineEdit>(*shown, "To")->setText(QLatin1String(to));
        QTest::mouseClick(child<QPushButton>(*shown, "Draw"), Qt::LeftButton);
        return settled(*shown);
    };
    QVERIFY(drawRange("-360", "360"));
    QCOMPARE(drawnColumns(*shown, branches), 5);
    PlotView &view = shown->view();
    const QPointF middle = shown->chart().plotArea().center();
    view.zoomAround(middle, 0.5);
    // At once, before the points are worked out afresh, and after.
    QCOMPARE(drawnColumns(*shown, {-135, 0, 135}), 3);
    QTest::qWait(300);
    QVERIFY(settled(*shown));
    QCOMPARE(drawnColumns(*shown, {-135, 0, 135}), 3);
    view.zoomAround(middle, 2);
    QCOMPARE(drawnColumns(*shown, branches), 5);
    QTest::qWait(300);
    QVERIFY(settled(*shown));
    QCOMPARE(drawnColumns(*shown, branches), 5);
    view.zoomAround(middle, 0.25);
    QTest::mouseClick(child<QPushButton>(*shown, "Reset"), Qt::LeftButton);
    QVERIFY(settled(*shown));
    QCOMPARE(drawnColumns(*shown, branches), 5);
    QVERIFY(drawRange("0", "80"));
    QVERIFY(drawRange("-360", "360"));
    QCOMPARE(drawnColumns(*shown, branches), 5);
}

void TestFrmPlot::theAxesAreTickedOnRoundNumbersWithZeroLines()
{
    auto shown = plot("X^2-2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QCategoryAxis *x = shown->chart().axisX();
    QStringList labels = x->categoriesLabels();
    QCOMPARE(labels.front(), QStringLiteral("-10"));
    QVERIFY(labels.contains(QStringLiteral("0")));
    for (const QString &label : labels)
        QCOMPARE(x->endValue(label), label.toDouble());
    QCOMPARE(shown->chart().axisY()->titleText(), QStringLiteral("X^2-2"));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Plot #1"));
    // The zero lines are darker than the grid: the column at X = 0 is grey from top to bottom.
    PlotChart &chart = shown->chart();
    QTest::qWait(20);
    const QImage image = shown->view().grab().toImage();
    const QPoint zero = shown->view().mapFromScene(chart.mapToScene(chart.positionOf({0, 0})));
    const QRectF area = chart.plotArea();
    const qreal ratio = image.devicePixelRatio();
    int dark = 0;
    for (int row = int(area.top()) + 2; row < int(area.bottom()) - 2; ++row) {
        int lightness = 255;
        for (int column = zero.x() - 1; column <= zero.x() + 1; ++column)
            lightness = std::min(
                lightness, image.pixelColor(int(column * ratio), int(row * ratio)).lightness());
        dark += lightness < 160;
    }
    QVERIFY2(dark > area.height() * 0.8, qPrintable(QString::number(dark)));
}

// Ten calls of a slot of ten calls: about 20 ms a point, half a minute for the plot.
void TestFrmPlot::aSlowFormulaNeverHoldsUpTheWindowAndCanBeStopped()
{
    m_rig->store.FormulaSlots[3] = sumOf("sin(X)*cos(X)", 60);
    m_rig->store.FormulaSlots[2] = sumOf("f(3,X)", 10);
    auto shown = std::make_unique<FrmPlot>(m_rig->calculator, sumOf("f(2,X)", 10),
                                           calculator::Variables{"X=", "Y=", "Z="}, 1);
    QVERIFY(shown->busy()); // the window is there while the points are still to come
    shown->setModal(false);
    shown->show();
    const BusyRow &busy = shown->busyRow();
    QTRY_VERIFY(busy.isVisible());
    static const QRegularExpression progress(
        QStringLiteral("^Working out\u2026 \\d+ of \\d+ points$"));
    QTRY_VERIFY2(progress.match(busy.text()).hasMatch(), qPrintable(busy.text()));
    QVERIFY(child<QPushButton>(*shown, "BusyCancel")->isVisible());
    // A zoom replaces the job: the work goes on, for the new range.
    shown->view().zoomAround(shown->chart().plotArea().center(), 0.5);
    // Before the first curve came, the zoom moved from the range asked for, -10 to 10.
    const QCategoryAxis &x = *shown->chart().axisX();
    QVERIFY2(std::abs(x.min() + x.max()) < 1e-9 && x.max() - x.min() > 2,
             qPrintable(QStringLiteral("%1 to %2").arg(x.min()).arg(x.max())));
    QTest::qWait(300);
    QVERIFY(shown->busy());
    QTest::keyClick(&shown->view(), Qt::Key_Escape);
    QTRY_VERIFY(!shown->busy());
    QVERIFY(shown->isVisible());
    QVERIFY(!busy.isVisible());
    QVERIFY2(shown->summary().startsWith(QStringLiteral("Stopped after")),
             qPrintable(shown->summary()));
    const QList<QPointF> drawn = drawnPoints(*shown);
    // What was worked out is in view: the value axis was set by its answers.
    const QCategoryAxis &y = *shown->chart().axisY();
    QVERIFY(std::all_of(drawn.begin(), drawn.end(), [&](const QPointF &point) {
        return point.y() >= y.min() && point.y() <= y.max();
    }));
    // Cancel keeps what is drawn.
    QTest::mouseClick(child<QPushButton>(*shown, "Draw"), Qt::LeftButton);
    QTRY_VERIFY(busy.isVisible());
    QTest::mouseClick(child<QPushButton>(*shown, "BusyCancel"), Qt::LeftButton);
    QTRY_VERIFY(!shown->busy());
    QCOMPARE(drawnPoints(*shown), drawn);
    QVERIFY(shown->summary().contains(QStringLiteral("worked out before")));
    shown->cancelWork();
    QVERIFY(m_rig->reporter.messages.empty());
}

// On a 640 x 480 screen the window once needed 711 pixels of width, and its Close button lay
// beyond the screen's edge.
void TestFrmPlot::theWindowFitsASmallScreen()
{
    auto shown = plot("X^2-2");
    const QSize least = shown->minimumSizeHint();
    QVERIFY2(least.width() <= 640 && least.height() <= 480,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
}

// A long first message once opened the window wider than the screen.
void TestFrmPlot::aLongMessageNeverWidensTheWindowBeyondTheScreen()
{
    for (const std::string &formula :
         {"X+" + std::string(400, 'q'), "LOG X + " + sumOf("1 qq", 60)}) {
        auto shown = plot(formula);
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        shown->table().fill();
        QVERIFY(settled(*shown));
        QVERIFY(shown->summary().size() > 150 || shown->table().rows().size() > 0);
        const QSize room = shown->screen()->availableSize();
        QVERIFY(shown->frameGeometry().width() <= room.width());
        QVERIFY(shown->frameGeometry().height() <= room.height());
        QVERIFY(shown->minimumSizeHint().width() <= room.width());
        for (QLabel *label :
             {child<QLabel>(*shown, "Summary"), child<QLabel>(*shown, "TableStatus")})
            QVERIFY(label->wordWrap());
    }
}

void TestFrmPlot::formulaAndMessageTextIsShownAsPlainText()
{
    auto shown = plot("<h1>BIG<hr>");
    QVERIFY(shown->summary().contains(QStringLiteral("<h1>")) ||
            shown->summary().contains(QStringLiteral("<H1>")));
    for (const char *name : {"Summary", "Readout", "TableStatus"})
        QCOMPARE(child<QLabel>(*shown, name)->textFormat(), Qt::PlainText);
    QCOMPARE(shown->chart().axisY()->titleText(), QStringLiteral("&lt;h1&gt;BIG&lt;hr&gt;"));
    auto *grid = child<QTableWidget>(shown->table(), "Table");
    QVERIFY(grid->rowCount() > 0);
    QTextDocument tip;
    tip.setHtml(grid->item(0, 1)->toolTip());
    QCOMPARE(tip.toPlainText(),
             QString::fromStdString(shown->table().rows().front().point.message));
}

void TestFrmPlot::rangesTheCalculatorCannotWorkWithAreRefused()
{
    auto shown = plot("X");
    const QList<QPointF> before = drawnPoints(*shown);
    struct Case
    {
        const char *from, *to, *low, *high, *says;
    };
    for (const Case &range :
         {Case{"-1E+308", "1E+308", "", "", "too wide"}, Case{"0", "1E-320", "", "", "too narrow"},
          Case{"-1E-320", "1E-320", "", "", "The range from -1E-320 to 1E-320 is too narrow"},
          Case{" 0", "1E-310", "", "", "The range from 0 to 1E-310 is too narrow"},
          Case{"1", "1.000000000000001", "", "", "too narrow: X values closer than 1E-14"},
          Case{"-1", "1", "0", "1E-320", "too narrow"}, Case{"5", "5", "", "", "greater than"},
          Case{"-1", "1", "5", "5", "value from must be below"}}) {
        child<QLineEdit>(*shown, "From")->setText(QLatin1String(range.from));
        child<QLineEdit>(*shown, "To")->setText(QLatin1String(range.to));
        child<QLineEdit>(*shown, "Lowest value")->setText(QLatin1String(range.low));
        child<QLineEdit>(*shown, "Highest value")->setText(QLatin1String(range.high));
        shown->draw();
        QVERIFY(!shown->busy());
        QVERIFY2(shown->summary().contains(QLatin1String(range.says)),
                 qPrintable(shown->summary()));
        QCOMPARE(drawnPoints(*shown), before);
    }
    // A tiny range that doubles still tell apart is drawn, its labels right to their lines.
    child<QLineEdit>(*shown, "From")->setText(QStringLiteral("1"));
    child<QLineEdit>(*shown, "To")->setText(QStringLiteral("1.000000001"));
    child<QLineEdit>(*shown, "Lowest value")->clear();
    child<QLineEdit>(*shown, "Highest value")->clear();
    shown->draw();
    QVERIFY(settled(*shown));
    QVERIFY(shown->summary().startsWith(QStringLiteral("All ")));
    QCategoryAxis *x = shown->chart().axisX();
    QVERIFY(x->count() >= 2);
    for (const QString &label : x->categoriesLabels())
        QCOMPARE(x->endValue(label), label.toDouble());
}

void TestFrmPlot::theBoxesAndTheTableFollowTheView()
{
    auto shown = plot("X");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    shown->view().zoomAround(shown->chart().plotArea().center(), 0.5);
    QCOMPARE(child<QLineEdit>(*shown, "From")->text(), QStringLiteral("-5"));
    QCOMPARE(child<QLineEdit>(*shown, "To")->text(), QStringLiteral("5"));
    PlotTable &table = shown->table();
    QCOMPARE(child<QLineEdit>(table, "Table from")->text(), QStringLiteral("-5"));
    QCOMPARE(child<QLineEdit>(table, "Table to")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLineEdit>(table, "Step")->text(), QStringLiteral("0.5"));
    // What the window wrote there it reads back, whatever the locale.
    shown->draw();
    QVERIFY(settled(*shown));
    QVERIFY2(shown->summary().startsWith(QStringLiteral("All ")), qPrintable(shown->summary()));
    // Looking at the table fills it for that range.
    child<QTabWidget>(*shown, "")->setCurrentWidget(&table);
    QVERIFY(settled(*shown));
    QCOMPARE(table.rows().size(), std::size_t(21));
    // A range of the user's own stays.
    QTest::keyClicks(child<QLineEdit>(table, "Step"), QStringLiteral("5"));
    shown->view().panBy({100, 0});
    QVERIFY(child<QLineEdit>(*shown, "From")->text() != QStringLiteral("-5"));
    QCOMPARE(child<QLineEdit>(table, "Table from")->text(), QStringLiteral("-5"));
    // An end longer than its box shows its sign and first digits, never only its last ones.
    shown->view().zoomAround(shown->chart().plotArea().topLeft() + QPointF(37, 0), 1.37);
    auto *from = child<QLineEdit>(*shown, "From");
    QVERIFY2(from->text().size() > 4 && from->text().startsWith(QLatin1Char('-')),
             qPrintable(from->text()));
    QCOMPARE(from->cursorPosition(), 0);
}

void TestFrmPlot::eachSlotKeepsItsRangesForTheRun()
{
    PlotMemory memory;
    {
        FrmPlot first(m_rig->calculator, "X", {"X=", "Y=", "Z="}, 4, nullptr, &memory);
        child<QLineEdit>(first, "From")->setText(QStringLiteral("0"));
        child<QLineEdit>(first, "Highest value")->setText(QStringLiteral("7"));
        QTest::keyClicks(child<QLineEdit>(first.table(), "Step"), QStringLiteral("0"));
        QVERIFY(settled(first));
    }
    FrmPlot again(m_rig->calculator, "X", {"X=", "Y=", "Z="}, 4, nullptr, &memory);
    QCOMPARE(child<QLineEdit>(again, "From")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(again, "Highest value")->text(), QStringLiteral("7"));
    QCOMPARE(child<QLineEdit>(again.table(), "Step")->text(), QStringLiteral("10"));
    FrmPlot other(m_rig->calculator, "X", {"X=", "Y=", "Z="}, 5, nullptr, &memory);
    QCOMPARE(child<QLineEdit>(other, "From")->text(), QStringLiteral("-10"));
    QVERIFY(settled(again) && settled(other));
}

void TestFrmPlot::everyMnemonicNamesOneControlAndTheChartHasTheFocus()
{
    auto shown = plot("X");
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));
    QStringList captions;
    for (const QLabel *label : shown->findChildren<QLabel *>())
        captions.append(label->text());
    for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
        captions.append(button->text());
    const QTabWidget *tabs = shown->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    QMap<QKeySequence, QString> named;
    for (const QString &caption : captions) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (key.isEmpty())
            continue;
        QVERIFY2(!named.contains(key), qPrintable(named.value(key) + " and " + caption));
        named.insert(key, caption);
    }
    QCOMPARE(QApplication::focusWidget(), &shown->view());
    QVERIFY(child<QWidget>(*shown, "ChartOutline")->isVisible());
    // + zooms at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    QVERIFY(shown->chart().axisX()->max() < 10);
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

// Answers up to the largest number, where the value range's margins would pass it: a plot
// with its value range in the boxes as numbers the window reads back, never a crash.
void TestFrmPlot::answersUpToTheLargestNumberArePlotted()
{
    struct Case
    {
        const char *formula, *from, *to, *says;
    };
    for (const Case &c :
         {Case{"X^2", "0", "1.34E+154", "All "}, Case{"X*2", "-1", "1E+308", "have no answer"},
          Case{"X*1.5+0.25", "1E+300", "1.7E+308", "have no answer"}}) {
        auto shown = plot(c.formula);
        child<QLineEdit>(*shown, "From")->setText(QLatin1String(c.from));
        child<QLineEdit>(*shown, "To")->setText(QLatin1String(c.to));
        shown->draw();
        QVERIFY(settled(*shown));
        QVERIFY2(shown->summary().contains(QLatin1String(c.says)), qPrintable(shown->summary()));
        QVERIFY(!drawnPoints(*shown).isEmpty());
        for (const char *box : {"Lowest value", "Highest value"}) {
            const QString shownEnd = child<QLineEdit>(*shown, box)->placeholderText();
            QVERIFY2(engine::isNumericText(shownEnd.toStdString()), qPrintable(shownEnd));
        }
    }
}

QTEST_MAIN(TestFrmPlot)
#include "tst_frmplot.moc"

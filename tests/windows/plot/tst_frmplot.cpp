#include "dialogtestsupport.h"
#include "editorrig.h"
#include "testsupport.h"

#include "engine/numbertext.h"
#include "plot/table.h"
#include "windows/plot/frmplot.h"
#include "windows/plot/plotbusy.h"
#include "windows/plot/plotchart.h"
#include "windows/plot/plottable.h"
#include "windows/plot/plotthreads.h"
#include "windows/plot/plotview.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#if QUORVANE_HAVE_QT_SVG
#include <QSvgRenderer>
#endif
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

QCPRange axis(FrmPlot &plot, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? plot.chart().xRange() : plot.chart().yRange();
}

QList<QPointF> drawnPoints(FrmPlot &plot)
{
    return plot.chart().drawnPoints();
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
        const QPoint column = chart.positionOf({x, 0}).toPoint();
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
    void theSvgShowsWhatThePngShowsClippedToThePlot();
    void everyBranchOfTanIsDrawnWhateverTheOrderOfDrawZoomAndReset();
    void theAxesAreTickedOnRoundNumbersWithZeroLines();
    void aSlowFormulaNeverHoldsUpTheWindowAndCanBeStopped();
    void aSlowCurveShowsCoarselyAtOnceAndFillsIn();
    void theJobsRunOnAPoolOfTheirOwnStoppedWhenTheWindowCloses();
    void theTablePointsAndReadoutTakeTheCurvesAnswers();
    void aLongMessageNeverWidensTheWindowBeyondTheScreen();
    void theWindowFitsASmallScreen();
    void formulaAndMessageTextIsShownAsPlainText();
    void rangesTheCalculatorCannotWorkWithAreRefused();
    void theBoxesAndTheTableFollowTheView();
    void eachSlotKeepsItsRangesForTheRun();
    void everyMnemonicNamesOneControlAndTheChartHasTheFocus();
    void everyBoxHasAnAccessibleName();
    void aMinimisedPlotComesBack();
    void theChartHasItsKeysBackAfterAButtonDidItsWork();
    void theValueBoxesFollowTheViewGreyWhileAutomatic();
    void aBoxShowsItsNumberWhole();
    void eachFormulaIsNamedAlikeEverywhere();
    void theChartStaysPutAsTheLinesBelowItComeAndGo();
    void aValueBoxStillShowingItsPromptIsSaidOnce();
    void theLegendNamesExactlyTheFormulasDrawnAfterAnExport();
    void answersUpToTheLargestNumberArePlotted();

private:
    // Ten calls of a slot of ten calls, some milliseconds a point: a window opened on it, not
    // yet shown.
    std::unique_ptr<FrmPlot> slowPlot()
    {
        m_rig->store.FormulaSlots[3] = sumOf("sin(X)*cos(X)", 60);
        m_rig->store.FormulaSlots[2] = sumOf("f(3,X)", 10);
        return std::make_unique<FrmPlot>(m_rig->calculator, sumOf("f(2,X)", 10),
                                         calculator::Variables{"X=", "Y=", "Z="}, 1);
    }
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
        // Laid out for what it shows, so that its pixels are where the screen has them.
        if (!QTest::qWaitFor([&] { return !made->chart().replotPending(); }))
            qWarning("the chart is still being laid out");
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
    for (const plot::CurvePiece &piece : shown->curve().pieces)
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
    // tan X: no line runs across a pole.
    auto tangent = plot("tan X");
    child<QLineEdit>(*tangent, "From")->setText(QStringLiteral("-180"));
    child<QLineEdit>(*tangent, "To")->setText(QStringLiteral("180"));
    tangent->draw();
    QVERIFY(settled(*tangent));
    for (const QList<QPointF> &line : tangent->chart().drawnLines(0))
        for (qsizetype i = 1; i < line.size(); ++i)
            for (double pole : {-90.0, 90.0})
                QVERIFY(!(line[i - 1].x() < pole && line[i].x() > pole));
    QVERIFY(axis(*tangent, Qt::Vertical).upper < 100);
}

void TestFrmPlot::wheelZoomsAroundThePointerAndResetGoesBack()
{
    auto shown = plot("X^2-2");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    PlotView &view = shown->view();
    const QPointF pixel = view.plotArea().center() + QPointF(60, -30);
    const QPointF under = view.valueAt(pixel);
    const double low = axis(*shown, Qt::Vertical).lower;
    view.zoomAround(pixel, 0.5);
    // The value under the pointer stays where it was; the ranges halve around it.
    QCOMPARE(axis(*shown, Qt::Horizontal).lower, under.x() - (under.x() + 10) / 2);
    QCOMPARE(axis(*shown, Qt::Horizontal).upper, under.x() + (10 - under.x()) / 2);
    QCOMPARE(axis(*shown, Qt::Vertical).lower, under.y() - (under.y() - low) / 2);
    const double left = axis(*shown, Qt::Horizontal).lower;
    view.panBy({50, 0});
    QVERIFY(axis(*shown, Qt::Horizontal).lower < left);
    QTest::mouseClick(child<QPushButton>(*shown, "Reset"), Qt::LeftButton);
    QCOMPARE(axis(*shown, Qt::Horizontal).lower, -10.0);
    QCOMPARE(axis(*shown, Qt::Horizontal).upper, 10.0);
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
    const QPoint at = chart.positionOf({1.5, 0}).toPoint();
    QTest::mouseMove(&view, at);
    QTRY_VERIFY(line.match(shown->readout()).hasMatch());
    // A pixel is about 0.03 wide: two decimals at most tell it apart.
    const QString first = shownX();
    QVERIFY2(qAbs(first.toDouble() - 1.5) < 0.05 && first.size() <= 4, qPrintable(first));
    QCOMPARE(line.match(shown->readout()).captured(2), QString::number(2 * first.toDouble()));
    QCOMPARE(chart.marker(), QPointF(first.toDouble(), 2 * first.toDouble()));

    // A pixel further, to the X of the curve's answer nearest the marker's column.
    const double pixel = 20 / chart.plotArea().width();
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTRY_VERIFY(shownX() != first);
    QVERIFY(qAbs(shownX().toDouble() - first.toDouble() - pixel) <= pixel);
    const QString stepped = shownX();

    // A zoom keeps the marker's column, so its X moves towards the middle.
    view.zoomAround(chart.plotArea().center(), 0.5);
    QTRY_VERIFY(shownX() != stepped);
    QVERIFY(qAbs(shownX().toDouble() - stepped.toDouble() / 2) < 0.01);
    QCOMPARE(chart.marker()->y(), 2 * shownX().toDouble());

    QTest::mouseMove(&view, QPoint(2, 2));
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
#if QUORVANE_HAVE_QT_SVG
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
#endif
    const QByteArray drawing = readAll(svg);
    QVERIFY(drawing.contains("<title>X^2-2</title>"));
    QVERIFY(drawing.contains(">X^2-2</text>"));
    // The parabola is one line of the curve's colour, not a line per pair of points.
    static const QRegularExpression curve(
        QStringLiteral("<polyline points=\"([^\"]*)\"[^>]*stroke=\"#0046a0\""));
    QList<QString> lines;
    for (const QRegularExpressionMatch &match : curve.globalMatch(QString::fromUtf8(drawing)))
        lines.append(match.captured(1));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.front().count(QLatin1Char(' ')) > 500);
    // The PDF is one page as large as the PNG, in points.
    const QString pdf = folder.filePath(QStringLiteral("plot.pdf"));
    QVERIFY2(shown->exportPdf(pdf, reason), qPrintable(reason));
    const QByteArray document = readAll(pdf);
    QVERIFY(document.startsWith("%PDF-"));
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch page = box.match(QString::fromLatin1(document));
    QVERIFY(page.hasMatch());
    QVERIFY(std::abs(page.captured(1).toDouble() - image.width() * 0.75) <= 1);
    QVERIFY(std::abs(page.captured(2).toDouble() - image.height() * 0.75) <= 1);
    const QString csv = folder.filePath(QStringLiteral("table.csv"));
    QVERIFY2(shown->table().exportCsv(csv, reason), qPrintable(reason));
    QCOMPARE(readAll(csv), shown->table().csv());
    QVERIFY(readAll(csv).startsWith("X,X^2-2\r\n-10,98\r\n"));
    // Only the finished files are left, nothing half written beside them.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 4);
    QVERIFY(!shown->exportPng(folder.filePath(QStringLiteral("missing/plot.png")), reason));
    QVERIFY(!reason.isEmpty());
    // A file no one may write is not replaced, by root neither, and the reason says so.
    QVERIFY(QFile::setPermissions(png, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QVERIFY(!shown->exportPng(png, reason));
    QVERIFY2(reason.contains(QStringLiteral("write-protected")), qPrintable(reason));
    QVERIFY(QImage(png) == image);
}

namespace {

#if QUORVANE_HAVE_QT_SVG
// What each square of side pixels of image holds: its mean lightness, and how many of its
// pixels are in colour (curves and marks; text, axes and grid are grey).
struct Squares
{
    QList<int> lightness;
    QList<int> coloured;
};

Squares squaresOf(const QImage &image, int side)
{
    Squares squares;
    for (int top = 0; top + side <= image.height(); top += side)
        for (int left = 0; left + side <= image.width(); left += side) {
            int sum = 0, coloured = 0;
            for (int y = top; y < top + side; ++y)
                for (int x = left; x < left + side; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    sum += pixel.lightness();
                    coloured += pixel.hslSaturation() > 100 && pixel.lightness() < 200;
                }
            squares.lightness.append(sum / (side * side));
            squares.coloured.append(coloured);
        }
    return squares;
}
#endif

} // namespace

// The SVG is painted by the chart's own drawing, as the PNG is: rendered, it shows the same in
// every part of the picture. A curve far beyond the values shown stays inside the plot, off
// the labels, the legend and the title.
void TestFrmPlot::theSvgShowsWhatThePngShowsClippedToThePlot()
{
#if !QUORVANE_HAVE_QT_SVG
    QSKIP("no Qt SVG to render the SVG with here; the builds that have it compare it");
#else
    QTemporaryDir folder;
    auto shown = plot("X^3");
    QVERIFY(shown->addFormula("0-X^3"));
    child<QLineEdit>(*shown, "Lowest value")->setText(QStringLiteral("-1"));
    child<QLineEdit>(*shown, "Highest value")->setText(QStringLiteral("1"));
    shown->draw();
    QVERIFY(settled(*shown));
    QVERIFY(QTest::qWaitFor([&] { return !shown->chart().replotPending(); }));
    QString reason;
    const QString pngPath = folder.filePath(QStringLiteral("plot.png"));
    const QString svgPath = folder.filePath(QStringLiteral("plot.svg"));
    QVERIFY2(shown->exportPng(pngPath, reason), qPrintable(reason));
    QVERIFY2(shown->exportSvg(svgPath, reason), qPrintable(reason));
    const QImage png = QImage(pngPath).convertToFormat(QImage::Format_RGB32);
    QSvgRenderer renderer(svgPath);
    QVERIFY(renderer.isValid());
    QImage svg(png.size(), QImage::Format_RGB32);
    svg.fill(Qt::white);
    QPainter painter(&svg);
    renderer.render(&painter);
    painter.end();
    constexpr int side = 12;
    const Squares fromPng = squaresOf(png, side), fromSvg = squaresOf(svg, side);
    const int across = png.width() / side;
    for (qsizetype i = 0; i < fromPng.lightness.size(); ++i) {
        const QString where =
            QStringLiteral("square at %1, %2: ").arg(i % across * side).arg(i / across * side);
        QVERIFY2(std::abs(fromPng.lightness[i] - fromSvg.lightness[i]) <= 16,
                 qPrintable(where + QStringLiteral("lightness %1 in the PNG, %2 in the SVG")
                                        .arg(fromPng.lightness[i])
                                        .arg(fromSvg.lightness[i])));
        QVERIFY2(std::abs(fromPng.coloured[i] - fromSvg.coloured[i]) <= 6,
                 qPrintable(where + QStringLiteral("%1 pixels in colour in the PNG, %2 in the SVG")
                                        .arg(fromPng.coloured[i])
                                        .arg(fromSvg.coloured[i])));
    }
#endif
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
    const QStringList labels = shown->chart().xLabels();
    QCOMPARE(labels.front(), QStringLiteral("-10"));
    QVERIFY(labels.contains(QStringLiteral("0")));
    for (qsizetype i = 0; i < labels.size(); ++i)
        QCOMPARE(shown->chart().xTicks().at(i), labels[i].toDouble());
    QCOMPARE(shown->chart().valueTitle(), QStringLiteral("X^2-2"));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Plot #1"));
    // The zero lines are darker than the grid: the column at X = 0 is grey from top to bottom.
    PlotChart &chart = shown->chart();
    QTest::qWait(20);
    const QImage image = shown->view().grab().toImage();
    const QPoint zero = chart.positionOf({0, 0}).toPoint();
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
    auto shown = slowPlot();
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
    const QCPRange x = shown->chart().xRange();
    QVERIFY2(std::abs(x.lower + x.upper) < 1e-9 && x.size() > 2,
             qPrintable(QStringLiteral("%1 to %2").arg(x.lower).arg(x.upper)));
    QTest::qWait(300);
    QVERIFY(shown->busy());
    QTest::keyClick(&shown->view(), Qt::Key_Escape);
    QTRY_VERIFY(!shown->busy());
    QVERIFY(shown->isVisible());
    QVERIFY(!busy.isVisible());
    QVERIFY2(shown->summary().startsWith(QStringLiteral("Stopped after")),
             qPrintable(shown->summary()));
    const QList<QPointF> drawn = drawnPoints(*shown);
    // What was worked out in view is in view: the value axis was set by its answers.
    const QCPRange y = shown->chart().yRange();
    const QCPRange shownX = shown->chart().xRange();
    for (const QPointF &point : drawn)
        QVERIFY2(point.x() < shownX.lower || point.x() > shownX.upper ||
                     (point.y() >= y.lower && point.y() <= y.upper),
                 qPrintable(QStringLiteral("%1, %2 beyond %3 to %4 (%5 drawn)")
                                .arg(point.x())
                                .arg(point.y())
                                .arg(y.lower)
                                .arg(y.upper)
                                .arg(drawn.size())));
    // Cancel keeps what is drawn: the curve as it was, or what the new Draw drew of its own.
    QTest::mouseClick(child<QPushButton>(*shown, "Draw"), Qt::LeftButton);
    QTRY_VERIFY(busy.isVisible());
    QTest::mouseClick(child<QPushButton>(*shown, "BusyCancel"), Qt::LeftButton);
    QTRY_VERIFY(!shown->busy());
    const QList<QPointF> after = drawnPoints(*shown);
    if (shown->summary().contains(QStringLiteral("worked out before")))
        QCOMPARE(after, drawn); // nothing of the new Draw was drawn yet
    else
        QVERIFY2(shown->summary().contains(QStringLiteral("only those are drawn")) &&
                     !after.isEmpty(),
                 qPrintable(shown->summary()));
    // The chart takes the keys again.
    QCOMPARE(QApplication::focusWidget(), &shown->view());
    shown->cancelWork();
    QVERIFY(m_rig->reporter.messages.empty());
}

// The points worked out so far are drawn while the rest come: the ends and the middle first,
// then the quarters, so that the whole width shows at once, coarsely, and fills in.
void TestFrmPlot::aSlowCurveShowsCoarselyAtOnceAndFillsIn()
{
    auto shown = slowPlot();
    shown->setModal(false);
    shown->show();
    QTRY_VERIFY(drawnPoints(*shown).size() >= 4);
    QVERIFY(shown->busy());
    const QList<QPointF> coarse = drawnPoints(*shown);
    const auto [left, right] =
        std::minmax_element(coarse.begin(), coarse.end(),
                            [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    QCOMPARE(left->x(), -10.0);
    QCOMPARE(right->x(), 10.0);
    // The value axis holds what came so far.
    const QCPRange y = shown->chart().yRange();
    QVERIFY(std::all_of(coarse.begin(), coarse.end(), [&](const QPointF &point) {
        return point.y() >= y.lower && point.y() <= y.upper;
    }));
    QTRY_VERIFY(drawnPoints(*shown).size() > coarse.size());
    QVERIFY(shown->busy());
    shown->cancelWork();
    QTRY_VERIFY(!shown->busy());
}

// The plot's threads are its own, one a processor; closing the window stops its work at once
// and waits for its threads.
void TestFrmPlot::theJobsRunOnAPoolOfTheirOwnStoppedWhenTheWindowCloses()
{
    QCOMPARE(plotjobs::Pool::sizeFor(0), 1); // a count the system could not tell
    QCOMPARE(plotjobs::Pool::sizeFor(4), 4);
    auto shown = slowPlot();
    QCOMPARE(shown->pool().size(), plotjobs::Pool::sizeFor(plotthreads::worthRunning()));
    // Under wine each thread more slows the plot down (its heap has one lock for all);
    // elsewhere each processor helps.
    QCOMPARE(plotthreads::worthRunning(), support::underWine() ? 1 : QThread::idealThreadCount());
    QVERIFY(&shown->pool().threads() != QThreadPool::globalInstance());
    shown->setModal(false);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QTRY_VERIFY(shown->pool().threads().activeThreadCount() > 0);
    QVERIFY(shown->busy());
    // The readout of a column no answer is known for yet is worked out on a job of its own,
    // which Esc stops as well.
    QTest::mouseMove(&shown->view(), shown->chart().positionOf({-3.333, 0}).toPoint());
    QTRY_VERIFY(shown->tracing());
    QTest::keyClick(&shown->view(), Qt::Key_Escape);
    QVERIFY(!shown->tracing());
    QTRY_VERIFY(!shown->busy());
    QTest::mouseClick(child<QPushButton>(*shown, "Draw"), Qt::LeftButton);
    QVERIFY(shown->busy());
    QElapsedTimer closing;
    closing.start();
    shown->reject();
    QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
    QCOMPARE(shown->pool().threads().activeThreadCount(), 0);
    QVERIFY(!shown->busy());
}

// One Draw works each X out once: the points and the table take the curve's answers at its
// X, and the readout at a column with one of them shows it without working it out again.
void TestFrmPlot::theTablePointsAndReadoutTakeTheCurvesAnswers()
{
    auto shown = plot("X^3-X");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QTRY_VERIFY(!shown->findingPoints());
    // -10 and 10 are grid points as well: nothing is left to work out.
    QCOMPARE(shown->pointsWorkedOut(), std::size_t(0));
    QCOMPARE(shown->table().rows().size(), std::size_t(21));
    QCOMPARE(shown->table().workedOut(), std::size_t(0));
    QVERIFY(shown->table().csv().startsWith("X,X^3-X\r\n-10,-990\r\n"));
    // A step off the grid's is worked out.
    PlotTable &table = shown->table();
    table.setRange(0, 1);
    child<QLineEdit>(table, "Step")->setText(QStringLiteral("0.003"));
    table.fill();
    QVERIFY(settled(*shown));
    QVERIFY(table.workedOut() > 300);
    QTest::mouseMove(&shown->view(), shown->chart().positionOf({2.5, 0}).toPoint());
    QVERIFY(shown->readout().startsWith(QStringLiteral("X = 2.5")));
    QVERIFY(!shown->tracing());
}

// On a 640 x 480 screen the window once needed 711 pixels of width, and its Close button lay
// beyond the screen's edge.
void TestFrmPlot::theWindowFitsASmallScreen()
{
    auto shown = plot("X^2-2");
    const QSize least = shown->minimumSizeHint();
    QVERIFY2(least.width() <= 640 && least.height() <= 480,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    // Opened reaching beyond the screen's edge, it is placed within the screen, frame and all;
    // moved by the user afterwards, it goes where it is moved.
    auto placed = std::make_unique<FrmPlot>(m_rig->calculator, "X",
                                            calculator::Variables{"X=", "Y=", "Z="}, 1);
    placed->setModal(false);
    const QRect room = shown->screen()->availableGeometry();
    placed->move(room.right() - 100, room.bottom() - 100);
    placed->show();
    QTRY_VERIFY2(room.contains(placed->frameGeometry()),
                 qPrintable(QStringLiteral("%1, %2").arg(placed->x()).arg(placed->y())));
    placed->move(room.right() - 100, room.top());
    QTRY_COMPARE(placed->frameGeometry().left(), room.right() - 100);
    QVERIFY(settled(*placed));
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
    // The chart draws its titles as plain text.
    QCOMPARE(shown->chart().valueTitle(), QStringLiteral("<h1>BIG<hr>"));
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
    // A tiny range that doubles still tell apart is drawn, its labels right to their lines;
    // so are ranges beyond the chart library's own (1E-280 to 1E+250), and a zoom in them.
    for (const auto &[from, to] : {std::pair{"1", "1.000000001"}, std::pair{"-1E-300", "1E-300"},
                                   std::pair{"1E+300", "1.5E+300"}}) {
        child<QLineEdit>(*shown, "From")->setText(QLatin1String(from));
        child<QLineEdit>(*shown, "To")->setText(QLatin1String(to));
        child<QLineEdit>(*shown, "Lowest value")->clear();
        child<QLineEdit>(*shown, "Highest value")->clear();
        shown->draw();
        QVERIFY(settled(*shown));
        QVERIFY2(shown->summary().startsWith(QStringLiteral("All ")), qPrintable(shown->summary()));
        QVERIFY(QTest::qWaitFor([&] { return !shown->chart().replotPending(); }));
        QCOMPARE(shown->chart().xRange().lower, engine::strictRead(from).value());
        QVERIFY(!drawnPoints(*shown).isEmpty());
        const QStringList labels = shown->chart().xLabels();
        QVERIFY2(labels.size() >= 2, from);
        for (qsizetype i = 0; i < labels.size(); ++i)
            QCOMPARE(shown->chart().xTicks().at(i), labels[i].toDouble());
        const QCPRange before = shown->chart().xRange();
        shown->view().zoomAround(shown->chart().plotArea().center(), 0.5);
        QVERIFY2(shown->chart().xRange().upper - shown->chart().xRange().lower <
                     0.6 * (before.upper - before.lower),
                 from);
    }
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
    QVERIFY(shown->chart().xRange().upper < 10);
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
    controls.append(&shown->view());
    for (QWidget *control : controls)
        QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
}

void TestFrmPlot::aMinimisedPlotComesBack()
{
    auto shown = plot("X");
    shown->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!(shown->windowState() & Qt::WindowMinimized));
}

// After Reset, Draw, an export or Add formula the chart's keys work again: + and - zoom and
// the arrows move the view, nothing is typed into a box and the focus stays on the chart.
void TestFrmPlot::theChartHasItsKeysBackAfterAButtonDidItsWork()
{
    auto shown = plot("X^2-2");
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));
    PlotChart &chart = shown->chart();
    for (const char *name : {"Reset", "Draw", "ExportPng", "ExportSvg", "AddFormula"}) {
        if (QByteArray(name).startsWith("Export") || QByteArray(name) == "AddFormula")
            m_watch->closeNext([](QWidget *) {});
        QTest::mouseClick(child<QPushButton>(*shown, name), Qt::LeftButton);
        QVERIFY(settled(*shown));
        // The window's focus, which it gives back once active again after a dialog.
        QVERIFY2(shown->focusWidget() == &shown->view(), name);
        const QCPRange before = chart.xRange();
        QTest::keyClick(shown->focusWidget(), Qt::Key_Plus);
        QVERIFY2(chart.xRange().size() < before.size(), name);
        QTest::keyClick(shown->focusWidget(), Qt::Key_Minus);
        QTest::keyClick(shown->focusWidget(), Qt::Key_Left);
        QVERIFY2(chart.xRange().lower < before.lower, name);
        QCOMPARE(shown->focusWidget(), &shown->view());
        for (const char *box : {"From", "To", "Lowest value", "Highest value"})
            QVERIFY(!child<QLineEdit>(*shown, box)->text().contains(QLatin1Char('+')));
        QVERIFY(child<QLineEdit>(*shown, "Lowest value")->text().isEmpty());
    }
    // Back on the Plot tab from another, the chart has the keys.
    auto *tabs = child<QTabWidget>(*shown, "");
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    QCOMPARE(shown->focusWidget(), &shown->view());
}

// After a zoom or a pan the value boxes follow the view as the X boxes do, to the digits a
// pixel row tells apart: as grey hints while the value range is automatic, as their text once
// it was typed; Reset goes back to the range drawn.
void TestFrmPlot::theValueBoxesFollowTheViewGreyWhileAutomatic()
{
    auto shown = plot("X");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    auto *low = child<QLineEdit>(*shown, "Lowest value");
    auto *high = child<QLineEdit>(*shown, "Highest value");
    const auto closeTo = [&](const QString &text, double value) {
        const double row = shown->chart().yRange().size() / shown->chart().plotArea().height();
        return std::abs(text.toDouble() - value) <= row;
    };
    shown->view().zoomAround(shown->chart().plotArea().center(), 0.5);
    QVERIFY(low->text().isEmpty() && high->text().isEmpty());
    QVERIFY2(closeTo(low->placeholderText(), shown->chart().yRange().lower),
             qPrintable(low->placeholderText()));
    QVERIFY(closeTo(high->placeholderText(), shown->chart().yRange().upper));
    low->setText(QStringLiteral("-4"));
    high->setText(QStringLiteral("4"));
    QTest::mouseClick(child<QPushButton>(*shown, "Draw"), Qt::LeftButton);
    QVERIFY(settled(*shown));
    shown->view().zoomAround(shown->chart().plotArea().center(), 0.5);
    QVERIFY2(closeTo(low->text(), shown->chart().yRange().lower) && closeTo(low->text(), -2),
             qPrintable(low->text()));
    QVERIFY(closeTo(high->text(), shown->chart().yRange().upper) && closeTo(high->text(), 2));
    shown->view().panBy({0, 50});
    QVERIFY(closeTo(low->text(), shown->chart().yRange().lower));
    QTest::mouseClick(child<QPushButton>(*shown, "Reset"), Qt::LeftButton);
    QCOMPARE(low->text(), QStringLiteral("-4"));
    QCOMPARE(high->text(), QStringLiteral("4"));
}

// A box is as wide as the number it holds or its hint, and the window widens with it.
void TestFrmPlot::aBoxShowsItsNumberWhole()
{
    auto shown = plot("X");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const int before = shown->width();
    auto *from = child<QLineEdit>(*shown, "From");
    for (const char *text : {"123456.1", "-1.00000000001E+00", "-1234567890.12345"}) {
        from->setText(QLatin1String(text));
        // Room for the whole text besides the box's frame and margins.
        const int room = from->fontMetrics().horizontalAdvance(from->text()) + 4;
        QTRY_VERIFY2(
            from->width() >= room,
            qPrintable(
                QStringLiteral("%1: %2 wide for %3").arg(text).arg(from->width()).arg(room)));
    }
    // The window widens as far as the screen allows; only beyond that do the tabs scroll.
    auto *area = child<QScrollArea>(*shown, "TabsArea");
    QTRY_VERIFY(shown->width() == shown->maximumWidth() ||
                area->horizontalScrollBar()->maximum() == 0);
    QVERIFY(shown->width() >= before);
    QVERIFY(shown->frameGeometry().width() <= shown->screen()->availableSize().width());
    for (const char *name : {"Lowest value", "Highest value"}) {
        auto *box = child<QLineEdit>(*shown, name);
        QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(box->placeholderText()) + 4);
    }
}

// With several formulas each is named as the others: in the value axis's title, the legend,
// the table's columns, the summary, and the readout, which reads the curve nearest the pointer.
void TestFrmPlot::eachFormulaIsNamedAlikeEverywhere()
{
    auto shown = plot("X");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    auto *grid = child<QTableWidget>(shown->table(), "Table");
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("X"));
    QVERIFY(shown->addFormula("10-X"));
    QVERIFY(settled(*shown));
    QVERIFY(QTest::qWaitFor([&] { return !shown->chart().replotPending(); }));
    QCOMPARE(shown->chart().valueTitle(), QStringLiteral("X; 10-X"));
    QCOMPARE(shown->chart().legendNames(), QStringList({"X", "10-X"}));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("X"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("10-X"));
    const QStringList lines = shown->summary().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("X: All ")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("10-X: All ")), qPrintable(lines[1]));
    PlotChart &chart = shown->chart();
    // At X = 3 the curves are 4 apart: the pointer a little beside each picks it.
    static const QRegularExpression line(
        QStringLiteral("^(\\S+):   X = (\\S+)   answer = (\\S+)$"));
    QTest::mouseMove(&shown->view(), chart.positionOf({3, 3.5}).toPoint());
    QTRY_VERIFY(line.match(shown->readout()).hasMatch());
    QRegularExpressionMatch read = line.match(shown->readout());
    QCOMPARE(read.captured(1), QStringLiteral("X"));
    QVERIFY(std::abs(read.captured(2).toDouble() - 3) < 0.05);
    QCOMPARE(read.captured(3), read.captured(2));
    QTest::mouseMove(&shown->view(), chart.positionOf({3, 6.5}).toPoint());
    QTRY_VERIFY(line.match(shown->readout()).captured(1) == QStringLiteral("10-X"));
    read = line.match(shown->readout());
    QCOMPARE(read.captured(3).toDouble(), 10 - read.captured(2).toDouble());
    QCOMPARE(chart.marker()->y(), 10 - read.captured(2).toDouble());
}

// The lines under the chart keep their room: the chart does not move as the readout comes and
// goes, a slow plot's progress shows and hides, or the summary changes.
void TestFrmPlot::theChartStaysPutAsTheLinesBelowItComeAndGo()
{
    auto shown = slowPlot();
    shown->setModal(false);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    PlotView &view = shown->view();
    const QRect where = view.geometry();
    QTRY_VERIFY(shown->busyRow().isVisible());
    QCOMPARE(view.geometry(), where);
    shown->cancelWork();
    QTRY_VERIFY(!shown->busy());
    QCOMPARE(view.geometry(), where);
    QTest::mouseMove(&view, view.plotArea().center().toPoint());
    QTRY_VERIFY(!shown->readout().isEmpty());
    QCOMPARE(view.geometry(), where);
    QTest::mouseMove(&view, QPoint(1, 1));
    QTRY_VERIFY(shown->readout().isEmpty());
    QCOMPARE(view.geometry(), where);
    // A summary of one line for a range refused, then the stopped plot's again.
    child<QLineEdit>(*shown, "To")->setText(QStringLiteral("-20"));
    shown->draw();
    QCOMPARE(view.geometry(), where);
    child<QLineEdit>(*shown, "To")->setText(QStringLiteral("10"));
    shown->draw();
    QTRY_VERIFY(shown->busyRow().isVisible());
    QCOMPARE(view.geometry(), where);
    shown->cancelWork();
    QTRY_VERIFY(!shown->busy());
    QCOMPARE(view.geometry(), where);
}

// The editor's boxes start with their prompts: a formula in Y or Z plotted with a prompt left
// there has no answer anywhere, and the plot says once, above the summary, what to do.
void TestFrmPlot::aValueBoxStillShowingItsPromptIsSaidOnce()
{
    const QString y = QStringLiteral("The editor's Y box still holds its prompt \"Y=\": type a "
                                     "number there to plot a formula in Y.");
    auto inY = plot("X+Y");
    QVERIFY2(inY->summary().startsWith(y + QLatin1Char('\n')), qPrintable(inY->summary()));
    QCOMPARE(inY->summary().count(QStringLiteral("prompt")), 1);
    QVERIFY(inY->summary().contains(QStringLiteral("points have no answer")));
    auto both = plot("X+y*z");
    QVERIFY2(both->summary().startsWith(QStringLiteral(
                 "The editor's Y and Z boxes still hold their prompts \"Y=\" and \"Z=\"")),
             qPrintable(both->summary()));
    // A number in the box, or a formula without the letter, needs no word.
    for (auto &shown : {plot("X+Y", {"X=", "2", "Z="}), plot("X*2")})
        QVERIFY2(shown->summary().startsWith(QStringLiteral("All ")), qPrintable(shown->summary()));
    // A formula added in Y is said of too.
    auto added = plot("X");
    QVERIFY(added->addFormula("Y"));
    QVERIFY(settled(*added));
    QVERIFY(added->summary().startsWith(y));
}

// An export leaves the legend as it was: after rounds of exports and added formulas it names
// each formula drawn once, and so does the PNG.
void TestFrmPlot::theLegendNamesExactlyTheFormulasDrawnAfterAnExport()
{
    QTemporaryDir folder;
    auto shown = plot("X+1");
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QString reason;
    QStringList drawn{"X+1"};
    for (const char *formula : {"2*X", "3*X", "4*X"}) {
        QVERIFY(shown->exportSvg(folder.filePath(QStringLiteral("plot.svg")), reason));
        QVERIFY(shown->exportPng(folder.filePath(QStringLiteral("plot.png")), reason));
        QVERIFY(shown->addFormula(formula));
        QVERIFY(settled(*shown));
        drawn.append(QLatin1String(formula));
        QCOMPARE(shown->chart().legendNames(), drawn);
    }
    QVERIFY(shown->exportSvg(folder.filePath(QStringLiteral("plot.svg")), reason));
    const QByteArray svg = readAll(folder.filePath(QStringLiteral("plot.svg")));
    for (const QString &formula : drawn)
        QCOMPARE(svg.count(QByteArray(">") + formula.toUtf8() + "</text>"), 1);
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

/*
 * Checks thinnedForColumns on generated curves whose y values cycle from 0 to 6. One test passes
 * curves that must come back unchanged. The other plants two spikes in a dense curve and checks
 * the size, ends, spikes, x order and coverage of the result.
 */
#include "windows/plotthinning.h"

#include <QTest>

#include <algorithm>

// A curve handed to the chart keeps, in every pixel column, what can be seen there.
class TestPlotThinning : public QObject
{
    Q_OBJECT
private slots:
    void aCurveNoFinerThanTheScreenIsKeptWhole();
    void eachColumnKeepsItsEndsAndItsExtremesInOrder();
};

namespace {

// Needs a count of at least 2, since the spacing divides by count - 1.
QList<QPointF> line(int count, double from, double to)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append({from + (to - from) * i / (count - 1), double(i % 7)});
    return points;
}

} // namespace

void TestPlotThinning::aCurveNoFinerThanTheScreenIsKeptWhole()
{
    // 400 points are exactly four for each of the 100 columns.
    const QList<QPointF> points = line(400, 0, 1);
    QCOMPARE(thinnedForColumns(points, 0, 1, 100), points);
    QCOMPARE(thinnedForColumns(points, 0, 1, 0), points);
}

void TestPlotThinning::eachColumnKeepsItsEndsAndItsExtremesInOrder()
{
    // 1000 points over 10 columns, with one spike up and one down in column 3.
    QList<QPointF> points = line(1000, 0, 10);
    // Point i has x = 10 * i / 999, so 345 lies near 3.45 and 360 near 3.60.
    points[345].setY(50);
    points[360].setY(-50);
    const QList<QPointF> thinned = thinnedForColumns(points, 0, 10, 10);
    QVERIFY(thinned.size() <= 40);
    QCOMPARE(thinned.front(), points.front());
    QCOMPARE(thinned.back(), points.back());
    QVERIFY(thinned.contains(points[345]));
    QVERIFY(thinned.contains(points[360]));
    QVERIFY(std::is_sorted(thinned.begin(), thinned.end(),
                           [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); }));
    for (int column = 0; column < 10; ++column) {
        // The last point has x = 10, which int() alone would put outside columns 0 to 9.
        const auto inColumn = std::count_if(thinned.begin(), thinned.end(), [&](const QPointF &p) {
            return int(p.x()) == column || (column == 9 && p.x() == 10);
        });
        QVERIFY2(inColumn >= 2, qPrintable(QString::number(column)));
    }
}

QTEST_APPLESS_MAIN(TestPlotThinning)
#include "tst_plotthinning.moc"

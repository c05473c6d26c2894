/*
 * Tests the two steps that prepare a curve for drawing: thinnedForColumns drops points that a
 * pixel column cannot show, and clippedToBand cuts a line into the pieces inside a rectangle.
 * Thinning is judged on a generated zigzag, clipping on a table of lines with the pieces expected
 * from each.
 */
#include "windows/plot/plotthinning.h"

#include <QTest>

#include <algorithm>

// A curve handed to the chart keeps, in every pixel column, what can be seen there.
class TestPlotThinning : public QObject
{
    Q_OBJECT
private slots:
    void aCurveNoFinerThanTheScreenIsKeptWhole();
    void eachColumnKeepsItsEndsAndItsExtremesInOrder();
    void aLineIsCutWhereItCrossesTheBand_data();
    void aLineIsCutWhereItCrossesTheBand();
};

namespace {

// Spreads the points evenly, both ends included, while Y cycles through 0 to 6. The count must be
// at least 2, since the step divides by count - 1.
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
    // 400 points over 100 columns are four a column, as many as a column's two ends and two
    // extremes, so thinning has nothing to drop.
    const QList<QPointF> points = line(400, 0, 1);
    QCOMPARE(thinnedForColumns(points, 0, 1, 100), points);
    QCOMPARE(thinnedForColumns(points, 0, 1, 0), points);
}

void TestPlotThinning::eachColumnKeepsItsEndsAndItsExtremesInOrder()
{
    // 1000 points over 10 columns, with one spike up and one down in column 3.
    QList<QPointF> points = line(1000, 0, 10);
    // X is 10 * i / 999, so the two spikes lie at about 3.45 and 3.60, far outside the usual Y of
    // 0 to 6.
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
        const auto inColumn = std::count_if(thinned.begin(), thinned.end(), [&](const QPointF &p) {
            // The last point has X 10 exactly, which int() would put in a tenth column past the
            // end, so it counts for column 9.
            return int(p.x()) == column || (column == 9 && p.x() == 10);
        });
        QVERIFY2(inColumn >= 2, qPrintable(QString::number(column)));
    }
}

using Pieces = std::vector<QList<QPointF>>;

// The band is X 0..10, values -1..1.
void TestPlotThinning::aLineIsCutWhereItCrossesTheBand_data()
{
    QTest::addColumn<QList<QPointF>>("line");
    QTest::addColumn<Pieces>("pieces");
    QTest::newRow("wholly inside")
        << QList<QPointF>{{1, 0}, {2, 0.5}, {3, -0.5}} << Pieces{{{1, 0}, {2, 0.5}, {3, -0.5}}};
    // The line reaches Y 1 about 5e-16 after X 2, far less than the tolerance of 1e-12, so the
    // crossing is expected at 2 itself.
    QTest::newRow("up through the top: cut at the crossing")
        << QList<QPointF>{{1, 0}, {2, 0.5}, {3, 1e15}} << Pieces{{{1, 0}, {2, 0.5}, {2, 1}}};
    // From 0 up to 3 the line meets Y 1 after 1/3 of the way; from 3 down to -3 it meets 1 after
    // 2/6 and -1 after 4/6.
    QTest::newRow("out at the top, across, back in from the bottom")
        << QList<QPointF>{{4, 0}, {5, 3}, {6, -3}, {7, 0}}
        << Pieces{{{4, 0}, {4 + 1.0 / 3, 1}},
                  {{5 + 1.0 / 3, 1}, {5 + 2.0 / 3, -1}},
                  {{6 + 2.0 / 3, -1}, {7, 0}}};
    QTest::newRow("a spike between two points inside")
        << QList<QPointF>{{1, 0}, {2, 3}, {3, 0}}
        << Pieces{{{1, 0}, {1 + 1.0 / 3, 1}}, {{3 - 1.0 / 3, 1}, {3, 0}}};
    QTest::newRow("a segment that only passes through")
        << QList<QPointF>{{1, -3}, {2, 3}} << Pieces{{{1 + 1.0 / 3, -1}, {1 + 2.0 / 3, 1}}};
    QTest::newRow("wholly outside") << QList<QPointF>{{1, 5}, {2, 6}} << Pieces{};
    QTest::newRow("beyond the X range")
        << QList<QPointF>{{-5, 0}, {5, 0}, {15, 0}} << Pieces{{{0, 0}, {5, 0}, {10, 0}}};
    QTest::newRow("a lone point") << QList<QPointF>{{5, 0.5}} << Pieces{{{5, 0.5}}};
}

void TestPlotThinning::aLineIsCutWhereItCrossesTheBand()
{
    QFETCH(QList<QPointF>, line);
    QFETCH(Pieces, pieces);
    const Pieces clipped = clippedToBand(line, {0, 10, -1, 1});
    QCOMPARE(clipped.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        QCOMPARE(clipped[i].size(), pieces[i].size());
        for (qsizetype k = 0; k < pieces[i].size(); ++k)
            QVERIFY2(qAbs(clipped[i][k].x() - pieces[i][k].x()) < 1e-12 &&
                         qAbs(clipped[i][k].y() - pieces[i][k].y()) < 1e-12,
                     qPrintable(QStringLiteral("piece %1 point %2").arg(i).arg(k)));
    }
}

QTEST_APPLESS_MAIN(TestPlotThinning)
#include "tst_plotthinning.moc"

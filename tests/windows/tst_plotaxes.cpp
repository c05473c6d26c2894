/*
 * Checks where the plot's axis lines fall and how their labels read, and with them the refusal of
 * value ranges, the export file name and the message for a failed export. The axis tests run from
 * tables: a range goes in, and the ticks that come back are joined into one string of labels, so a
 * row shows a whole axis at a glance. Further checks tie each tick's value to its label and to the
 * room between neighbours.
 */
#include "windows/plotaxes.h"
#include "windows/plotboxes.h"
#include "windows/plotexport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// The axis rule of the plot: where lines fall and what their labels say.
class TestPlotAxes : public QObject
{
    Q_OBJECT
private slots:
    void ticksFallOnOneTwoFiveStepsThroughZero_data();
    void ticksFallOnOneTwoFiveStepsThroughZero();
    void eachAxisCarriesFiveToTenLabelsThatDoNotTouch_data();
    void eachAxisCarriesFiveToTenLabelsThatDoNotTouch();
    void labelsAreTheExactDecimalOfTheirLine_data();
    void labelsAreTheExactDecimalOfTheirLine();
    void aPixelIsToldApartByTheFewestDigits();
    void valueRangesTheChartCannotShowAreRefused();
    void anExportNameWithoutExtensionGetsOne();
    void aFailedExportIsToldInPlainText();
};

namespace {

// The labels contain no spaces themselves, so a single space separates them clearly; no ticks give
// an empty string.
QString joined(const std::vector<plotaxes::Tick> &ticks)
{
    QStringList labels;
    for (const plotaxes::Tick &tick : ticks)
        labels.append(tick.label);
    return labels.join(QLatin1Char(' '));
}

} // namespace

void TestPlotAxes::ticksFallOnOneTwoFiveStepsThroughZero_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // The rows show that this limits the steps in the range, not the labels: 0 to 6e21 with a
    // limit of 6 takes steps of 1E+21 and carries seven labels. For -7 to 110 with a limit of 5,
    // steps of 20 would be 5.85 and too many, so the step is 50.
    QTest::addColumn<int>("most");
    QTest::addColumn<QString>("labels");
    QTest::newRow("the old range/4 case") << -7.0 << 110.0 << 5 << "0 50 100";
    QTest::newRow("symmetric") << -10.0 << 10.0 << 8 << "-10 -5 0 5 10";
    QTest::newRow("tenths") << -0.35 << 0.35 << 8 << "-0.3 -0.2 -0.1 0 0.1 0.2 0.3";
    QTest::newRow("twentieths") << 6.1 << 6.4 << 8 << "6.1 6.15 6.2 6.25 6.3 6.35 6.4";
    QTest::newRow("huge") << 0.0 << 6e21 << 6 << "0 1E+21 2E+21 3E+21 4E+21 5E+21 6E+21";
    QTest::newRow("huge halves") << 5.2e21 << 5.8e21 << 3 << "5.2E+21 5.4E+21 5.6E+21 5.8E+21";
    QTest::newRow("small, plain up to 12 characters")
        << -2.5e-7 << 2.5e-7 << 6 << "-0.0000002 -0.0000001 0 0.0000001 0.0000002";
    QTest::newRow("tiny") << -2.5e-12 << 2.5e-12 << 6 << "-2E-12 -1E-12 0 1E-12 2E-12";
    // The step needs eleven decimals, which makes 13 characters in plain form, so these labels
    // switch to the exponent form while "1" stays plain.
    QTest::newRow("narrow far from zero")
        << 1.0 << 1.0 + 3e-11 << 4 << "1 1.00000000001E+00 1.00000000002E+00 1.00000000003E+00";
    QTest::newRow("no zero in range") << -360.0 << -90.0 << 4 << "-300 -200 -100";
}

void TestPlotAxes::ticksFallOnOneTwoFiveStepsThroughZero()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, most);
    QFETCH(QString, labels);
    const std::vector<plotaxes::Tick> ticks = plotaxes::ticksFor(low, high, most);
    QCOMPARE(joined(ticks), labels);
    for (const plotaxes::Tick &tick : ticks) {
        // Lines on the very ends of the range are allowed, as in the row from 6.1 to 6.4.
        QVERIFY(tick.value >= low && tick.value <= high);
        // The line lies where its label says, to the last digit of a double.
        QCOMPARE(tick.value, tick.label.toDouble());
    }
}

// The step is chosen from the axis's length and its labels' room: as many labels as fit, up
// to ten, none touching the next; a label 7 pixels a character wide across, 15 high along.
void TestPlotAxes::eachAxisCarriesFiveToTenLabelsThatDoNotTouch_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<bool>("across");
    QTest::addColumn<QString>("labels");
    QTest::newRow("tan over two turns")
        << -360.0 << 360.0 << 700.0 << true << "-300 -200 -100 0 100 200 300";
    QTest::newRow("the same, narrow") << -360.0 << 360.0 << 160.0 << true << "-200 0 200";
    QTest::newRow("-10 to 10") << -10.0 << 10.0 << 700.0 << true << "-10 -5 0 5 10";
    QTest::newRow("long labels") << 1.0 << 1.0 + 3e-11 << 700.0 << true
                                 << "1 1.00000000001E+00 1.00000000002E+00 1.00000000003E+00";
    // At 300 pixels, steps of 1e-11 lie 100 pixels apart, but two labels of 17 characters need 119
    // + 9 = 128. The step doubles to 2e-11, which leaves "1" and one long label.
    QTest::newRow("long labels, narrow")
        << 1.0 << 1.0 + 3e-11 << 300.0 << true << "1 1.00000000002E+00";
    QTest::newRow("a tall value axis") << 0.0 << 100.0 << 400.0 << false << "0 20 40 60 80 100";
    QTest::newRow("a low value axis") << 0.0 << 100.0 << 100.0 << false << "0 50 100";
    // An axis without a length yet still gets labels, the same as at 700 pixels.
    QTest::newRow("before layout") << -10.0 << 10.0 << 0.0 << true << "-10 -5 0 5 10";
}

void TestPlotAxes::eachAxisCarriesFiveToTenLabelsThatDoNotTouch()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, pixels);
    QFETCH(bool, across);
    QFETCH(QString, labels);
    const auto extent = [&](const QString &label) { return across ? 7.0 * label.size() : 15.0; };
    constexpr double gap = 9;
    const std::vector<plotaxes::Tick> ticks =
        plotaxes::ticksFitting(low, high, pixels, extent, gap);
    QCOMPARE(joined(ticks), labels);
    QVERIFY(ticks.size() <= std::size_t(plotaxes::kMostLabels));
    // Labels are centred on their lines, so two neighbours need half of each extent plus the gap
    // between the lines. For -200 and 0 on 160 pixels that is 17.5 + 9 = 26.5, and they lie 44.4
    // apart. With a length of 0 all distances would be 0, so the check is left out.
    for (std::size_t i = 1; i < ticks.size() && pixels > 0; ++i)
        QVERIFY((ticks[i].value - ticks[i - 1].value) * pixels / (high - low) >=
                (extent(ticks[i].label) + extent(ticks[i - 1].label)) / 2 + gap);
}

void TestPlotAxes::labelsAreTheExactDecimalOfTheirLine_data()
{
    QTest::addColumn<double>("value");
    // Mantissa and exponent give the step of the axis, 5 and -1 meaning 0.5. The step decides how
    // many digits are kept: 0.1 + 0.2 is slightly more than 0.3 as a double, but reads "0.3" with
    // a step of 0.1. In the same way -1e-17 rounds to zero and loses its sign.
    QTest::addColumn<double>("mantissa");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<QString>("label");
    QTest::newRow("no trailing zeros") << 2.5 << 5.0 << -1 << "2.5";
    QTest::newRow("a sum of tenths") << 0.1 + 0.2 << 1.0 << -1 << "0.3";
    QTest::newRow("never -0") << -1e-17 << 1.0 << -1 << "0";
    QTest::newRow("twelve characters stay plain") << 123456789012.0 << 1.0 << 0 << "123456789012";
    QTest::newRow("beyond twelve: exponent form") << 5.5e21 << 5.0 << 20 << "5.5E+21";
    QTest::newRow("small") << 1e-13 << 1.0 << -13 << "1E-13";
    QTest::newRow("small with a tenth's digits") << 1.5e-7 << 5.0 << -8 << "0.00000015";
    QTest::newRow("negative exponent form") << -3e-20 << 1.0 << -20 << "-3E-20";
}

void TestPlotAxes::labelsAreTheExactDecimalOfTheirLine()
{
    QFETCH(double, value);
    QFETCH(double, mantissa);
    QFETCH(int, exponent);
    QFETCH(QString, label);
    QCOMPARE(plotaxes::decimalText(value, {mantissa, exponent}), label);
}

void TestPlotAxes::aPixelIsToldApartByTheFewestDigits()
{
    // 20 wide over 700 pixels: a pixel is 0.0286, so two decimals tell pixels apart.
    const plotaxes::DecimalStep step = plotaxes::pixelStep(20.0 / 700);
    QCOMPARE(plotaxes::decimalText(plotaxes::roundedTo(1.23456, step), step),
             QStringLiteral("1.23"));
    // The value rounds to zero at two decimals, and its minus sign must go with it.
    QCOMPARE(plotaxes::decimalText(plotaxes::roundedTo(-0.004, step), step), QStringLiteral("0"));
    // A pixel 1.4 wide cannot tell tenths apart, so values are rounded to whole numbers and -356.7
    // reads -357.
    const plotaxes::DecimalStep wide = plotaxes::pixelStep(1.4);
    QCOMPARE(plotaxes::decimalText(plotaxes::roundedTo(-356.7, wide), wide),
             QStringLiteral("-357"));
}

void TestPlotAxes::valueRangesTheChartCannotShowAreRefused()
{
    // An empty text means that the range can be shown; otherwise the text names the reason.
    QVERIFY(plotboxes::valueRangeProblem(-10, 10, 400).isEmpty());
    QVERIFY(plotboxes::valueRangeProblem(1, 1 + 1e-9, 400).isEmpty());
    QVERIFY(plotboxes::valueRangeProblem(-1e300, 1e300, 400).isEmpty());
    QVERIFY(plotboxes::valueRangeProblem(3, 3, 400).contains(QStringLiteral("below")));
    // Each end is a valid double, but the width of 2e308 exceeds the largest one and overflows to
    // infinity.
    QVERIFY(plotboxes::valueRangeProblem(-1e308, 1e308, 400).contains(QStringLiteral("too wide")));
    QVERIFY(plotboxes::valueRangeProblem(0, 1e-320, 400).contains(QStringLiteral("too narrow")));
    // Doubles just above 1 lie about 2.2e-16 apart, so this range holds only some 45 different
    // values, while the accepted one of 1e-9 holds over four million.
    QVERIFY(plotboxes::valueRangeProblem(1, 1 + 1e-14, 400).contains(QStringLiteral("too narrow")));
}

void TestPlotAxes::anExportNameWithoutExtensionGetsOne()
{
    const QString png = QStringLiteral("png");
    QCOMPARE(plotexport::withExtension(QStringLiteral("/tmp/curve"), png),
             QStringLiteral("/tmp/curve.png"));
    // An extension already there is recognised whatever its case and kept as typed. In the next
    // check the dot belongs to a folder, so the file name still counts as having none.
    QCOMPARE(plotexport::withExtension(QStringLiteral("/tmp/curve.PNG"), png),
             QStringLiteral("/tmp/curve.PNG"));
    QCOMPARE(plotexport::withExtension(QStringLiteral("/tmp/a.b/curve"), png),
             QStringLiteral("/tmp/a.b/curve.png"));
}

QTEST_MAIN(TestPlotAxes)
// The reason of a failed export may hold the path the user chose: markup in it is shown as
// typed.
void TestPlotAxes::aFailedExportIsToldInPlainText()
{
    const QString text = QStringLiteral("The plot was not saved: /tmp/<h1>BIG<hr>.png: no room");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // The call to warnNotSaved waits for the user, so the timer is started first and fires inside
    // the box's own event loop. It reads the box and accepts it, which lets the call return while
    // the captured variables are still alive. Without a message box shown stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            format = box->textFormat();
            box->accept();
        }
    });
    plotexport::warnNotSaved(nullptr, text);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
}

#include "tst_plotaxes.moc"

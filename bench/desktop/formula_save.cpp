// How long the formula editor's OK holds the window's thread when the formulas are long: 100
// slots of 330,000 characters (33 MB, near the data file's limit once normalised). The
// longest pause of the window's event loop from the click until the editor has closed, and
// how long the save took.
#include "quietcalculator.h"
#include "windows/frmformula.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietCalculator quiet;
    calculator::Calculator &calculator = quiet.calculator;
    std::string formula = "1";
    while (formula.size() < 330'000)
        formula += "+1";
    for (int slot = 1; slot <= formulas::kStoredSlots; ++slot)
        calculator.store().FormulaSlots[std::size_t(slot)] = formula;
    FrmFormula editor(calculator);
    editor.show();
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, (now - last) / 1e6);
        last = now;
    });
    qint64 clicked = 0;
    QTimer::singleShot(50, [&] {
        tick.start();
        last = clicked = clock.nsecsElapsed();
        QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("OKButton")),
                          Qt::LeftButton);
    });
    while (clicked == 0 || editor.isVisible())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    const double took = (clock.nsecsElapsed() - clicked) / 1e6;
    std::printf("OK with 100 slots of %zu characters: saved in %.0f ms, the window's longest "
                "pause %.1f ms\n",
                formula.size(), took, longest);
    return 0;
}

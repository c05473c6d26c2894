// How long the calculator window takes to answer a formula of 10^5 characters pasted into its
// formula box: the formula goes onto the clipboard, Ctrl+V pastes it, Enter works it out.
// Prints the median of several runs for the paste and for Enter.
#include "formulas/formulastore.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kLength = 100000;
constexpr int kRuns = 7;

// 'sqrt(16)*(1+1+...+1)' of exactly kLength characters, so that the normaliser, the brackets
// and a function all have their share of the work.
QString longFormula()
{
    QString formula = QStringLiteral("sqrt(16)*(1");
    while (formula.size() < kLength - 1)
        formula += QStringLiteral("+1");
    return formula + QLatin1Char(')');
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsFor(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    FrmMain window(QFile::encodeName(folder.filePath(files::kDataFileName)).toStdString());
    window.Form_Load();
    auto *text1 = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *textans = window.findChild<QLineEdit *>(QStringLiteral("Textans"));
    const QString formula = longFormula();
    std::vector<double> paste, enter;
    for (int run = 0; run < kRuns; ++run) {
        text1->clear();
        QGuiApplication::clipboard()->setText(formula);
        paste.push_back(
            millisecondsFor([&] { QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier); }));
        enter.push_back(millisecondsFor([&] { QTest::keyClick(text1, Qt::Key_Return); }));
        if (text1->text().size() != kLength || textans->text().isEmpty()) {
            std::fprintf(stderr, "the formula (%lld characters) gave no answer\n",
                         static_cast<long long>(text1->text().size()));
            return 1;
        }
    }
    std::printf("formula of %lld characters, answer %s\n", static_cast<long long>(formula.size()),
                qPrintable(textans->text()));
    std::printf("paste (Ctrl+V)  median %.1f ms\n", median(paste));
    std::printf("Enter           median %.1f ms\n", median(enter));
    return 0;
}

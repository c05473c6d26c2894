// How long a key press takes with a long history: 1,000 entries of 10^5 characters each, in
// the calculator window's recall (Up and Down in the formula box) and in the History window
// (opening it, moving through the list, typing into its filter, Enter). Prints the median and
// the slowest press of each kind and the peak resident memory.
#include "formulas/formulastore.h"
#include "history/historyfile.h"
#include "windows/frmhistory.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr std::size_t kEntries = 1000;
constexpr std::size_t kLength = 100000;
constexpr int kPresses = 20;

std::string longFormula(std::size_t number)
{
    std::string formula = std::to_string(number);
    while (formula.size() < kLength)
        formula += "+1";
    formula.resize(kLength);
    return formula;
}

double millisecondsFor(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents(); // the repaint the step asked for
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.1f ms, slowest %8.1f ms\n", what, times[times.size() / 2],
                times.back());
}

std::vector<double> presses(QWidget *target, Qt::Key key, int count = kPresses)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(millisecondsFor([&] { QTest::keyClick(target, key); }));
    return times;
}

// Opens the History window over the calculator's history and reports how long that took.
FrmHistory *openHistoryWindow(FrmMain &window)
{
    FrmHistory *history = nullptr;
    report("History window, opening", {millisecondsFor([&] {
               history = new FrmHistory(window.history(), &window);
               history->show();
           })});
    return history;
}

// A history file written by another program, with an entry of 4 MB among short ones: Up passes
// over it, and the History window lists it shortened.
void longEntryFromAnotherProgram()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QString::fromLatin1(history::kHistoryFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("1+1\t2\n");
    file.write(QByteArray::fromStdString(longFormula(0)).repeated(40) + "\t\n");
    file.write("2+2\t4\n");
    file.close();
    FrmMain window(QFile::encodeName(folder.filePath(files::kDataFileName)).toStdString());
    window.Form_Load();
    window.history().setKeepBetweenRuns(true);
    window.history().load();
    auto *text1 = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    std::printf("a history file with an entry of %zu characters\n",
                window.history().history().entries()[1].formula.size());
    report("formula box, Up", presses(text1, Qt::Key_Up, 3));
    FrmHistory *history = openHistoryWindow(window);
    auto *list = history->findChild<QTreeWidget *>(QStringLiteral("LstHistory"));
    report("History window, Up", presses(list, Qt::Key_Up, 1));
    report("History window, Enter", presses(list, Qt::Key_Return, 1));
    delete history;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    FrmMain window(QFile::encodeName(folder.filePath(files::kDataFileName)).toStdString());
    window.Form_Load();
    window.history().setKeepBetweenRuns(false); // in memory: the file holds only 16 MB of it
    for (std::size_t i = 0; i < kEntries; ++i)
        window.history().record(longFormula(i), std::to_string(i));
    std::printf("history of %zu entries, %zu entries of %zu characters\n",
                window.history().history().size(), kEntries, kLength);
    // Shown, so that each press is laid out and painted as the user would see it.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto *text1 = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    text1->setFocus();
    report("formula box, Up", presses(text1, Qt::Key_Up));
    report("formula box, a letter typed", presses(text1, Qt::Key_A, 5));
    report("formula box, Backspace", presses(text1, Qt::Key_Backspace, 5));
    report("formula box, Left", presses(text1, Qt::Key_Left, 5));
    report("formula box, Down", presses(text1, Qt::Key_Down));
    report("formula box, a letter in a short one", presses(text1, Qt::Key_A, 5));

    FrmHistory *history = openHistoryWindow(window);
    auto *list = history->findChild<QTreeWidget *>(QStringLiteral("LstHistory"));
    auto *filter = history->findChild<QLineEdit *>(QStringLiteral("TxtFilter"));
    report("History window, Up", presses(list, Qt::Key_Up));
    report("History window, Page Up", presses(list, Qt::Key_PageUp, 5));
    filter->setFocus();
    report("History window, filter 'z' typed", presses(filter, Qt::Key_Z, 1));
    report("History window, filter Backspace", presses(filter, Qt::Key_Backspace, 1));
    report("History window, filter '9' typed", presses(filter, Qt::Key_9, 1));
    report("History window, filter '9' more", presses(filter, Qt::Key_9, 3));
    filter->clear();
    list->setFocus();
    report("History window, Enter", presses(list, Qt::Key_Return, 1));
    delete history;

    longEntryFromAnotherProgram();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %.0f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}

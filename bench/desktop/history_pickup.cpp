// How long the calculator's window thread is held while another program changes the history
// file, the History window open: another program renames a history of 15 MB (150 entries of
// 10^5 characters) over the file, and appends 10^6 lines to it. For each, the longest pause of
// the window's event loop from the change until the window lists the new entries, the median
// and the slowest of several runs, beside the longest pause of the idle window.
#include "formulas/formulastore.h"
#include "history/historyfile.h"
#include "windows/frmhistory.h"
#include "windows/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kSettleMs = 300; // watched on after the list is shown

// The longest the event loop went without turning until done() (or 10 s), and kSettleMs more.
double longestPauseUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    double longest = 0;
    qint64 last = clock.nsecsElapsed();
    qint64 doneAt = -1;
    while (clock.elapsed() < 10000 && (doneAt < 0 || clock.elapsed() - doneAt < kSettleMs)) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, (now - last) / 1e6);
        last = now;
        if (doneAt < 0 && done())
            doneAt = clock.elapsed();
    }
    if (doneAt < 0)
        std::printf("(the window never showed the change)\n");
    return longest;
}

void writeFile(const std::filesystem::path &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// What another program writes: a history of 150 entries of 10^5 characters, the answers
// numbered so that each run's file is new.
std::string renamedHistory(int run)
{
    std::string bytes;
    for (int entry = 0; entry < 150; ++entry) {
        std::string formula = std::to_string(run) + "+" + std::to_string(entry);
        while (formula.size() < calculator::History::kMaxFormulaLength)
            formula += "+1";
        formula.resize(calculator::History::kMaxFormulaLength);
        bytes += formula + "\t" + std::to_string(run * 1000 + entry) + "\n";
    }
    return bytes;
}

std::string appendedLines(int run)
{
    std::string bytes;
    for (int line = 0; line < 1'000'000; ++line)
        bytes += std::to_string(line) + "*" + std::to_string(run) + "\t\n";
    return bytes;
}

const std::string &newestAnswer(FrmMain &window)
{
    static const std::string none;
    const auto &entries = window.history().history().entries();
    return entries.empty() ? none : entries.back().answer;
}

const std::string &newestFormula(FrmMain &window)
{
    static const std::string none;
    const auto &entries = window.history().history().entries();
    return entries.empty() ? none : entries.back().formula;
}

void report(const char *what, std::vector<double> pauses)
{
    std::sort(pauses.begin(), pauses.end());
    std::printf("%-46s median %6.1f ms, slowest %6.1f ms\n", what, pauses[pauses.size() / 2],
                pauses.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    const std::filesystem::path dataFile =
        QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString();
    const std::filesystem::path history = calculator::historyFileBeside(dataFile);
    writeFile(history, "1+1\t2\n");
    FrmMain window(dataFile);
    window.Form_Load();
    auto *showHistory = window.findChild<QAction *>(QStringLiteral("PopHistory"));
    if (!showHistory)
        return 1;
    showHistory->trigger();
    if (!window.findChild<FrmHistory *>())
        return 1;
    QTest::qWait(500);

    std::vector<double> idle;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        idle.push_back(longestPauseUntil([&] { return clock.elapsed() > 700; }));
    }

    std::vector<double> renamed;
    for (int run = 1; run <= kRuns; ++run) {
        const std::string bytes = renamedHistory(run);
        const std::string last = std::to_string(run * 1000 + 149);
        std::thread other([&] {
            const std::filesystem::path fresh = history.string() + ".other";
            writeFile(fresh, bytes);
            std::filesystem::rename(fresh, history);
        });
        renamed.push_back(longestPauseUntil([&] { return newestAnswer(window) == last; }));
        other.join();
    }

    std::vector<double> appended;
    for (int run = 1; run <= kRuns; ++run) {
        const std::string bytes = appendedLines(run);
        const std::string last = "999999*" + std::to_string(run);
        std::thread other(
            [&] { std::ofstream(history, std::ios::binary | std::ios::app) << bytes; });
        appended.push_back(longestPauseUntil([&] { return newestFormula(window) == last; }));
        other.join();
        writeFile(history, "1+1\t2\n"); // back to a short file for the next run
        longestPauseUntil([&] { return newestFormula(window) == "1+1"; });
    }

    std::printf("The window thread while another program changes the history file, the History "
                "window open; %d runs\n",
                kRuns);
    report("idle, longest pause", idle);
    report("15 MB history renamed over the file", renamed);
    report("10^6 lines appended", appended);
    return 0;
}

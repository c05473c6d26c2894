// How much later the answer is drawn with history kept than without: Enter in the formula box
// until the answer box has painted its new text, with the history file on and off, holding 10
// and 1,000 entries. Prints the median of many Enters of each.
#include "formulas/formulastore.h"
#include "history/historyfile.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEnters = 101;

// Notes when the answer box first paints after start().
class PaintWatch : public QObject
{
public:
    void start()
    {
        painted = -1;
        m_timer.start();
    }
    double painted = -1; // milliseconds after start()

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && painted < 0)
            painted = double(m_timer.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QElapsedTimer m_timer;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Enter until the answer is drawn, in milliseconds, for each of kEnters different formulas.
double answerDrawn(bool keep, std::size_t entries)
{
    QTemporaryDir folder;
    const std::filesystem::path dataFile =
        QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString();
    std::string history;
    for (std::size_t i = 0; i < entries; ++i)
        history += std::to_string(i) + "+1\t" + std::to_string(i + 1) + "\n";
    QFile file(folder.filePath(QString::fromLatin1(calculator::kHistoryFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(history.data(), qint64(history.size())) < 0)
        return -1;
    file.close();
    FrmMain window(dataFile);
    window.Form_Load();
    window.history().setKeepBetweenRuns(keep);
    auto *text1 = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *textans = window.findChild<QLineEdit *>(QStringLiteral("Textans"));
    PaintWatch watch;
    textans->installEventFilter(&watch);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < kEnters; ++i) {
        text1->setText(QString::number(i) + QStringLiteral("*2"));
        QCoreApplication::processEvents();
        watch.start();
        QTest::keyClick(text1, Qt::Key_Return);
        while (watch.painted < 0)
            QCoreApplication::processEvents();
        times.push_back(watch.painted);
        QCoreApplication::processEvents(); // what follows the paint, before the next Enter
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    for (const std::size_t entries : {std::size_t(10), std::size_t(1000)}) {
        const double off = answerDrawn(false, entries);
        const double on = answerDrawn(true, entries);
        std::printf("%4zu entries: Enter to answer drawn, history off %.3f ms, on %.3f ms "
                    "(%+.3f ms)\n",
                    entries, off, on, on - off);
    }
    return 0;
}

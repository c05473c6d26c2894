// How much later the answer is drawn with history kept than without: Enter in the formula box
// until the answer box has painted its new text, with the history file on and off, holding 10
// and 1,000 entries. Prints the median of many Enters of each, and of the whole Enter with the
// file work after the paint, with its slowest (a trim of the file).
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

struct EnterTimes
{
    double drawn = -1;   // median until the answer is drawn
    double handled = -1; // median until the Enter is handled, the history's file work included
    double slowest = -1; // the slowest whole Enter
};

// Enter until the answer is drawn and until it is handled, in milliseconds, for each of
// kEnters different formulas.
EnterTimes enterTimes(bool keep, std::size_t entries)
{
    QTemporaryDir folder;
    const std::filesystem::path dataFile =
        QFile::encodeName(folder.filePath(files::kDataFileName)).toStdString();
    std::string history;
    for (std::size_t i = 0; i < entries; ++i)
        history += std::to_string(i) + "+1\t" + std::to_string(i + 1) + "\n";
    QFile file(folder.filePath(QString::fromLatin1(history::kHistoryFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(history.data(), qint64(history.size())) < 0)
        return {};
    file.close();
    FrmMain window(dataFile);
    window.Form_Load();
    window.history().setKeepBetweenRuns(keep);
    auto *text1 = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *textans = window.findChild<QLineEdit *>(QStringLiteral("Textans"));
    PaintWatch watch;
    textans->installEventFilter(&watch);
    QCoreApplication::processEvents();
    std::vector<double> drawn;
    std::vector<double> handled;
    QElapsedTimer whole;
    for (int i = 0; i < kEnters; ++i) {
        text1->setText(QString::number(i) + QStringLiteral("*2"));
        QCoreApplication::processEvents();
        watch.start();
        whole.start();
        QTest::keyClick(text1, Qt::Key_Return);
        handled.push_back(double(whole.nsecsElapsed()) / 1e6);
        while (watch.painted < 0)
            QCoreApplication::processEvents();
        drawn.push_back(watch.painted);
        QCoreApplication::processEvents(); // what follows the paint, before the next Enter
    }
    return {median(drawn), median(handled), *std::max_element(handled.begin(), handled.end())};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    for (const std::size_t entries : {std::size_t(10), std::size_t(1000)}) {
        const EnterTimes off = enterTimes(false, entries);
        const EnterTimes on = enterTimes(true, entries);
        std::printf("%4zu entries: Enter to answer drawn, history off %.3f ms, on %.3f ms "
                    "(%+.3f ms)\n",
                    entries, off.drawn, on.drawn, on.drawn - off.drawn);
        std::printf("%4zu entries: whole Enter with the file work, history off %.3f ms, on %.3f ms "
                    "(%+.3f ms), slowest on %.3f ms\n",
                    entries, off.handled, on.handled, on.handled - off.handled, on.slowest);
    }
    return 0;
}

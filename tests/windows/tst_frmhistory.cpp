/*
 * Drives a real FrmHistory window with simulated keys and mouse clicks and checks what it lists,
 * filters, copies, deletes and remembers. Each test builds a HistoryRig, whose keeper records four
 * entries in a temporary folder, and then calls open() to put a window over that keeper. Results
 * are read from the widgets, from the keeper and from the bytes of the history file. The tests
 * share the clipboard, the keep-between-runs setting, which cleanup() turns on again, and one
 * ModalWatch that has to be armed before the step that opens a message box.
 */
#include "history/historykeeper.h"
#include "modalwatch.h"
#include "settings/historysettings.h"
#include "windows/frmhistory.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include <memory>

namespace {

// A history window over a history of its own, in a folder of its own.
struct HistoryRig
{
    // Members are built in the order they are declared, so folder and complaints must stand before
    // keeper, which takes its path from the one and reports into the other. No window is made yet,
    // so a test can still change the file or the keeper before open().
    HistoryRig()
        : keeper(QFile::encodeName(folder.filePath(calculator::kHistoryFileName)).toStdString(),
                 true, [this](const std::string &message) { complaints.push_back(message); })
    {
        // Oldest first; tests count rows from here, so row 0 is 2+3 and row 3, the newest, is sin
        // 30. 1/0 is recorded with an empty answer, the case that gets a placeholder.
        for (const auto &[formula, answer] :
             {std::pair{"2+3", "5"}, {"sqrt(16)", "4"}, {"1/0", ""}, {"sin 30", "0.5"}})
            keeper.record(formula, answer);
    }

    // qFatal() ends the whole test program, so callers use the pointer unchecked. Needs open()
    // first, as window is null until then.
    template <typename T> T *child(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    QTreeWidget *list() const { return child<QTreeWidget>(QStringLiteral("LstHistory")); }
    QLineEdit *filter() const { return child<QLineEdit>(QStringLiteral("TxtFilter")); }
    QString selectedFormula() const
    {
        // The current item can be one that is not selected, so both are asked; an empty string
        // stands for no selection.
        const QTreeWidgetItem *item = list()->currentItem();
        return item && item->isSelected() ? item->text(0) : QString();
    }
    QStringList shownFormulas() const
    {
        QStringList formulas;
        for (int row = 0; row < list()->topLevelItemCount(); ++row) {
            if (!list()->topLevelItem(row)->isHidden())
                formulas << list()->topLevelItem(row)->text(0);
        }
        return formulas;
    }
    // "(none)" tells a file that cannot be opened from one that is there but empty;
    // clearAsksOnce() depends on the difference.
    QByteArray fileBytes() const
    {
        QFile file(folder.filePath(calculator::kHistoryFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    // A second call replaces the window but keeps the keeper, so the new window shows the same
    // history. Waiting until it is active matters because focusWidget() only reports a widget of
    // an active window.
    void open()
    {
        window = std::make_unique<FrmHistory>(keeper);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Destruction runs upwards from the last field: the window goes before the keeper it refers
    // to, and the folder with the history file goes last.
    QTemporaryDir folder;
    std::vector<std::string> complaints;
    calculator::HistoryKeeper keeper;
    std::unique_ptr<FrmHistory> window;
};

} // namespace

class TestFrmHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void listsEveryEntryNewestSelected();
    void enterTakesTheSelectedFormula_data();
    void enterTakesTheSelectedFormula();
    void doubleClickTakesTheFormula();
    void filterNarrowsTheList();
    void ctrlCCopiesTheAnswer();
    void copyNeverLosesTheClipboard();
    void deleteRemovesTheEntry();
    void clearAsksOnce_data();
    void clearAsksOnce();
    void keepBetweenRunsIsRemembered();
    void keyboardReachesEveryControl();
    void aMinimisedHistoryComesBack();
    void aFormulaTooLongForTheBoxIsListedShortened();
    void tooltipsShowMarkupAsTyped();

private:
    // Answers the message box in clearAsksOnce(); made in initTestCase(), when the application
    // object exists.
    std::unique_ptr<ModalWatch> m_watch;
};

void TestFrmHistory::initTestCase()
{
    // Test mode sends QStandardPaths to locations of its own, away from the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    m_watch = std::make_unique<ModalWatch>();
}

void TestFrmHistory::cleanup()
{
    // A handler still waiting means that the dialog a test expected never opened.
    QVERIFY(!m_watch->waiting());
    historysettings::setKeepBetweenRuns(true);
}

void TestFrmHistory::listsEveryEntryNewestSelected()
{
    HistoryRig rig;
    rig.open();
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("History"));
    // Hidden rows are left out, so this checks both the order, oldest at the top, and that nothing
    // is filtered at first.
    QCOMPARE(rig.shownFormulas(), (QStringList{QStringLiteral("2+3"), QStringLiteral("sqrt(16)"),
                                               QStringLiteral("1/0"), QStringLiteral("sin 30")}));
    QCOMPARE(rig.list()->topLevelItem(0)->text(1), QStringLiteral("5"));
    QCOMPARE(rig.list()->topLevelItem(2)->text(1), FrmHistory::noAnswerText());
    QCOMPARE(rig.selectedFormula(), QStringLiteral("sin 30"));
    QCOMPARE(QApplication::focusWidget(), rig.list());
}

void TestFrmHistory::enterTakesTheSelectedFormula_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("ups");
    QTest::addColumn<QString>("taken");
    // The newest row, 3, starts selected, so two presses of Up lead to row 1, sqrt(16). The last
    // case sends Up to the filter box, which has to move the selection in the list.
    QTest::newRow("list, newest") << "LstHistory" << 0 << "sin 30";
    QTest::newRow("list, two up") << "LstHistory" << 2 << "sqrt(16)";
    QTest::newRow("filter box, one up") << "TxtFilter" << 1 << "1/0";
}

void TestFrmHistory::enterTakesTheSelectedFormula()
{
    QFETCH(QString, focus);
    QFETCH(int, ups);
    QFETCH(QString, taken);
    HistoryRig rig;
    rig.open();
    QWidget *box = rig.child<QWidget>(focus);
    box->setFocus();
    for (int i = 0; i < ups; ++i)
        QTest::keyClick(box, Qt::Key_Up);
    // The spy starts after the Up keys, so the single signal it counts can come from Return alone.
    QSignalSpy chosen(rig.window.get(), &FrmHistory::formulaChosen);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.front().front().toString(), taken);
    QCOMPARE(rig.window->chosenFormula(), taken);
    QVERIFY(rig.window->isVisible()); // it stays beside the calculator
}

void TestFrmHistory::doubleClickTakesTheFormula()
{
    HistoryRig rig;
    rig.open();
    QTreeWidgetItem *first = rig.list()->topLevelItem(0);
    // visualItemRect() gives viewport coordinates, and the view takes its mouse events there, so
    // the clicks go to the viewport and not to the list itself.
    const QPoint where = rig.list()->visualItemRect(first).center();
    QTest::mouseClick(rig.list()->viewport(), Qt::LeftButton, {}, where);
    QVERIFY(rig.window->isVisible()); // one click only selects
    QTest::mouseDClick(rig.list()->viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(rig.window->chosenFormula(), QStringLiteral("2+3"));
    QVERIFY(rig.window->isVisible());
}

void TestFrmHistory::filterNarrowsTheList()
{
    HistoryRig rig;
    rig.open();
    rig.filter()->setFocus();
    // A capital S has to match sqrt and sin, so case is ignored. The row 1/0 must go, although the
    // "(no answer)" shown in it contains an s.
    QTest::keyClicks(rig.filter(), QStringLiteral("S"));
    QCOMPARE(rig.shownFormulas(),
             (QStringList{QStringLiteral("sqrt(16)"), QStringLiteral("sin 30")}));
    QCOMPARE(rig.selectedFormula(), QStringLiteral("sin 30"));
    // The filter now reads "Sqr", which hides the selected sin 30; Enter must then take the one
    // row left.
    QTest::keyClicks(rig.filter(), QStringLiteral("qr"));
    QCOMPARE(rig.shownFormulas(), QStringList{QStringLiteral("sqrt(16)")});
    QTest::keyClick(rig.filter(), Qt::Key_Enter);
    QCOMPARE(rig.window->chosenFormula(), QStringLiteral("sqrt(16)"));

    rig.open();
    // keyClicks() sends all three characters to the list even after the focus has moved, so each
    // of them has to be passed on to the filter box.
    QTest::keyClicks(rig.list(), QStringLiteral("0.5")); // typed with the list focused
    QCOMPARE(QApplication::focusWidget(), rig.filter());
    QCOMPARE(rig.filter()->text(), QStringLiteral("0.5"));
    QCOMPARE(rig.shownFormulas(), QStringList{QStringLiteral("sin 30")}); // answers count too
    rig.filter()->setText(QStringLiteral("nothing like it"));
    QVERIFY(rig.shownFormulas().isEmpty());
    QTest::keyClick(rig.filter(), Qt::Key_Return);
    QVERIFY(rig.window->isVisible()); // nothing to take
}

void TestFrmHistory::ctrlCCopiesTheAnswer()
{
    HistoryRig rig;
    rig.open();
    // A known text beforehand shows that the "4" read below was put there by the copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(rig.list(), Qt::Key_Up);
    QTest::keyClick(rig.list(), Qt::Key_Up);
    QTest::keyClick(rig.list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4"));
    QTest::keyClick(rig.filter(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4"));
}

// "(no answer)" is no answer to copy: the clipboard keeps what it held, and the window says
// so; Ctrl+Shift+C copies the formula of any row.
void TestFrmHistory::copyNeverLosesTheClipboard()
{
    HistoryRig rig;
    rig.open();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(rig.list(), Qt::Key_Up);
    QCOMPARE(rig.selectedFormula(), QStringLiteral("1/0"));
    QTest::keyClick(rig.list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(rig.child<QLabel>(QStringLiteral("LabelStatus"))->text(),
             FrmHistory::noAnswerCopiedText());
    // Sent to the filter box to show that the shortcut works from there as well. A copy that
    // succeeds also clears the status line left by the refused one.
    QTest::keyClick(rig.filter(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1/0"));
    QVERIFY(rig.child<QLabel>(QStringLiteral("LabelStatus"))->text().isEmpty());
}

void TestFrmHistory::deleteRemovesTheEntry()
{
    HistoryRig rig;
    rig.open();
    QTest::keyClick(rig.list(), Qt::Key_Up);
    QTest::keyClick(rig.list(), Qt::Key_Up);
    QTest::keyClick(rig.list(), Qt::Key_Delete);
    QCOMPARE(rig.shownFormulas(),
             (QStringList{QStringLiteral("2+3"), QStringLiteral("1/0"), QStringLiteral("sin 30")}));
    QCOMPARE(rig.selectedFormula(), QStringLiteral("1/0")); // the next one is selected
    // A line is formula, tab, answer, newline, so the entry with no answer becomes "1/0\t\n". The
    // file is expected to be rewritten at once, not when the window closes.
    QCOMPARE(rig.fileBytes(), QByteArray("2+3\t5\n1/0\t\nsin 30\t0.5\n"));
    QVERIFY(rig.window->isVisible());
}

void TestFrmHistory::clearAsksOnce_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QByteArray>("fileAfter");
    // For "no" the last column is not used: the file is compared with its bytes from before.
    QTest::newRow("no") << true << QMessageBox::No << QByteArray();
    QTest::newRow("yes") << true << QMessageBox::Yes << QByteArray("");
    QTest::newRow("yes, not kept: the file goes")
        << false << QMessageBox::Yes << QByteArray("(none)");
}

void TestFrmHistory::clearAsksOnce()
{
    QFETCH(bool, keep);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QByteArray, fileAfter);
    HistoryRig rig;
    const QByteArray before = rig.fileBytes();
    rig.keeper.setKeepBetweenRuns(keep);
    rig.open();
    int asked = 0;
    // Armed before the key press, so that the handler is in place when the box opens. The cast
    // gives null for another kind of window, which then fails the test.
    m_watch->closeNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        ++asked;
        box->button(answer)->click();
    });
    QTest::keyClick(rig.child<QPushButton>(QStringLiteral("CmdClear")), Qt::Key_Space);
    QTRY_VERIFY(!m_watch->waiting());
    QCOMPARE(asked, 1);
    const bool cleared = answer == QMessageBox::Yes;
    QCOMPARE(rig.shownFormulas().isEmpty(), cleared);
    QCOMPARE(rig.keeper.history().size(), cleared ? 0u : 4u);
    QCOMPARE(rig.fileBytes(), cleared ? fileAfter : before);
}

void TestFrmHistory::keepBetweenRunsIsRemembered()
{
    HistoryRig rig;
    rig.open();
    auto *keep = rig.child<QCheckBox>(QStringLiteral("ChkKeep"));
    QCOMPARE(keep->text(), QStringLiteral("Keep history between runs"));
    QVERIFY(keep->isChecked());
    keep->setFocus();
    QTest::keyClick(keep, Qt::Key_Space);
    QVERIFY(!historysettings::keepBetweenRuns());
    QVERIFY(!rig.keeper.keepsBetweenRuns());
    // Read after the box is unticked, so the comparison shows that a later record() stays out of
    // the file.
    const QByteArray before = rig.fileBytes();
    rig.keeper.record("7*7", "49");
    QCOMPARE(rig.fileBytes(), before);

    FrmHistory again(rig.keeper);
    QVERIFY(!again.findChild<QCheckBox *>(QStringLiteral("ChkKeep"))->isChecked());
}

// Tab goes round every control, and each has a name for screen readers.
void TestFrmHistory::keyboardReachesEveryControl()
{
    HistoryRig rig;
    rig.open();
    rig.filter()->setFocus();
    QStringList reached;
    // Five presses of Tab visit five controls; the check after the loop shows that the chain
    // closes at the filter box. Buttons may lack an accessible name because screen readers fall
    // back on their text.
    for (int i = 0; i < 5; ++i) {
        QWidget *focus = QApplication::focusWidget();
        reached << focus->objectName();
        QVERIFY2(!focus->accessibleName().isEmpty() || qobject_cast<QAbstractButton *>(focus),
                 qPrintable(focus->objectName()));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(reached, (QStringList{"TxtFilter", "LstHistory", "ChkKeep", "CmdClear", "CmdClose"}));
    QCOMPARE(QApplication::focusWidget(), rig.filter());
    QTest::keyClick(rig.child<QPushButton>(QStringLiteral("CmdClose")), Qt::Key_Escape);
    QVERIFY(!rig.window->isVisible());
}

void TestFrmHistory::aMinimisedHistoryComesBack()
{
    HistoryRig rig;
    rig.open();
    rig.window->setWindowState(Qt::WindowMinimized);
    // Polls, because a change of window state may arrive through later events.
    QTRY_VERIFY(!(rig.window->windowState() & Qt::WindowMinimized));
}

// An entry another program wrote, longer than the formula box takes: its row shows the start,
// and Enter leaves it in the list and says why instead of putting it into the box.
void TestFrmHistory::aFormulaTooLongForTheBoxIsListedShortened()
{
    HistoryRig rig;
    // The leading 9 makes it one character longer than the limit. It is written straight to the
    // file and read by load(), so it does not pass through record().
    const std::string tooLong = "9" + std::string(calculator::History::kMaxFormulaLength, '1');
    QFile file(rig.folder.filePath(calculator::kHistoryFileName));
    QVERIFY(file.open(QIODevice::Append));
    file.write(QByteArray::fromStdString(tooLong) + "\t7\n");
    file.close();
    rig.keeper.load();
    rig.open();
    const QTreeWidgetItem *row = rig.list()->currentItem();
    QVERIFY(row->text(0).startsWith(QStringLiteral("9111")));
    QVERIFY(row->text(0).size() < 1000);
    QCOMPARE(row->text(1), QStringLiteral("7"));
    QTest::keyClick(rig.list(), Qt::Key_Return);
    QVERIFY(rig.window->isVisible());
    QVERIFY(rig.window->chosenFormula().isEmpty());
    auto *status = rig.child<QLabel>(QStringLiteral("LabelStatus"));
    QCOMPARE(status->text(), FrmHistory::tooLongText(tooLong));
    // Plain text keeps a formula quoted in the message from being rendered as markup.
    QCOMPARE(status->textFormat(), Qt::PlainText);
    // The only 9 is the first character, so "11119" occurs nowhere in the formula while "1111"
    // does.
    rig.filter()->setText(QStringLiteral("11119"));
    QVERIFY(rig.shownFormulas().isEmpty()); // the filter searches the whole formula
    rig.filter()->setText(QStringLiteral("1111"));
    QCOMPARE(rig.shownFormulas().size(), 1);
}

// What a tooltip shows: Qt renders a text that looks like markup as markup.
QString shownTooltip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    // A raw "<b>7</b>" would come out as "7" and fail the comparison; an escaped one comes out as
    // it was typed.
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

void TestFrmHistory::tooltipsShowMarkupAsTyped()
{
    HistoryRig rig;
    rig.keeper.record("x+<h1>BIG<hr>", "<b>7</b>");
    rig.open();
    const QTreeWidgetItem *row = rig.list()->currentItem();
    QCOMPARE(shownTooltip(row->toolTip(0)), QStringLiteral("x+<h1>BIG<hr>"));
    QCOMPARE(shownTooltip(row->toolTip(1)), QStringLiteral("<b>7</b>"));
}

QTEST_MAIN(TestFrmHistory)
#include "tst_frmhistory.moc"

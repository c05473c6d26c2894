/*
 * Plays whole editing sessions against the formula editor. Each test gets a new temporary folder
 * and a rig holding the store, calculator, reporter and editor. The stored formulas are either put
 * straight into the store by open or read from a file the test has written, then steps are
 * performed with mouse and keys. Two sets of texts matter throughout: the editor's working copy,
 * which editing changes, and the store with its data file, which only OK may change. The later
 * tests cover OK when the file is changed, held, unreadable, write-protected or would become too
 * large.
 */
#include "dialogtestsupport.h"
#include "editorrig.h"
#include "recordingreporter.h"

#include "engine/run.h"
#include "files/datafile.h"
#include "files/filereplacement.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "repeated.h"
#include "windows/frmformula.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

using Slots = std::map<int, QString>;
// Lets the map be a column of a test's data table. The alias is needed, as the comma in the map's
// type would split the macro's argument in two.
Q_DECLARE_METATYPE(Slots)

class TestFrmFormula : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_watch = std::make_unique<ModalWatch>(); }
    void init();
    // Takes the rig down before init replaces the folder, so that the editor and store are gone
    // when their folder is deleted.
    void cleanup() { m_rig.reset(); }

    void opensAsAFixedToolWindowAtSlotOne();
    void controlsSitWhereTheyBelongInTabOrder_data();
    void controlsSitWhereTheyBelongInTabOrder();
    void editingMovingTestingAndClosing_data();
    void editingMovingTestingAndClosing();
    void okWritesTheDataFile();
    void aLongFormulaIsShownAndSavedWhole();
    void failedSaveKeepsTheEditorOpenAndTheStoreAsItWas_data();
    void failedSaveKeepsTheEditorOpenAndTheStoreAsItWas();
    void mouseDownInAValueBoxSelectsItsWholeText_data();
    void mouseDownInAValueBoxSelectsItsWholeText();
    void enterAndEscapePressNoButton();
    void okKeepsWhatAnotherWindowSavedMeanwhile();
    void okWaitsForAnotherSaveBesideTheWindow_data();
    void okWaitsForAnotherSaveBesideTheWindow();
    void okLeavesAFileItCannotReadAlone();
    void okLeavesAWriteProtectedFileAloneAndKeepsTheWork();
    void aHugeFormulaOpensScrollsAndSavesUnchanged();
    void okRefusesFormulasTooLongOnceStoredAndKeepsTheWork();

private:
    void open(const Slots &stored);
    void perform(const QString &step);
    void typeInto(QLineEdit *box, const QString &text);
    QLineEdit *box(const char *name) const { return child<QLineEdit>(m_rig->editor, name); }
    QLineEdit *valueBox(int index) const;
    QString stored(int slot) const;

    std::unique_ptr<ModalWatch> m_watch;
    // Stands before the rig so that it is destroyed after it. Its files are removed with it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<EditorRig> m_rig;
};

// The path is only put together here and no file is created, so a test starts without a data file
// unless it writes one itself.
void TestFrmFormula::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString file = m_folder->filePath(QLatin1String(files::kDataFileName));
    m_rig = std::make_unique<EditorRig>(file.toStdString());
}

// Writes past the data file, straight into the store, and must do so before show, when the editor
// takes its working copy. Slots not named keep their content, so open({}) shows what LoadFormula
// has read.
void TestFrmFormula::open(const Slots &stored)
{
    for (const auto &[slot, text] : stored)
        m_rig->store.FormulaSlots[std::size_t(slot)] = text.toStdString();
    m_rig->editor.show();
}

// The three boxes share one object name and differ in their "index" property: 0 for X, 1 for Y, 2
// for Z. Any other index gives null.
QLineEdit *TestFrmFormula::valueBox(int index) const
{
    for (auto *candidate : m_rig->editor.findChildren<QLineEdit *>(QStringLiteral("TxtValue")))
        if (candidate->property("index").toInt() == index)
            return candidate;
    return nullptr;
}

// Reads the store, not the editor's working copy; for that, tests use editSlots.
QString TestFrmFormula::stored(int slot) const
{
    return QString::fromStdString(m_rig->store.FormulaSlots[std::size_t(slot)]);
}

// Types as a user does: a click into the box, its text selected, then the keys.
void TestFrmFormula::typeInto(QLineEdit *target, const QString &text)
{
    QTest::mouseClick(target, Qt::LeftButton);
    target->selectAll();
    const bool plainKeys =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    // Typing nothing would leave the selected text standing, so an empty text is entered by
    // deleting the selection.
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else if (plainKeys)
        QTest::keyClicks(target, text);
    else
        target->insert(text); // as pasted: the test keyboard has ASCII keys only
}

// Steps of a scenario: "go N" moves the scroll bar, "type T" replaces the formula box's text,
// "x T" / "y T" / "z T" fill a value box, then "test", "ok", "cancel", "close", "reopen".
void TestFrmFormula::perform(const QString &step)
{
    // Everything after the first space, later spaces included: "type 1 + 2" gives "1 + 2". Steps
    // without an argument give an empty string. An unknown step fails the test but returns from
    // this method only.
    const QString argument = step.section(QLatin1Char(' '), 1);
    FrmFormula &editor = m_rig->editor;
    if (step.startsWith(QLatin1String("go ")))
        child<QScrollBar>(editor, "HScroll")->setValue(argument.toInt());
    else if (step.startsWith(QLatin1String("type ")))
        typeInto(box("TxtFormula"), argument);
    else if (step.size() >= 2 && step[1] == QLatin1Char(' '))
        typeInto(valueBox(QStringLiteral("xyz").indexOf(step[0])), argument);
    else if (step == QLatin1String("test"))
        QTest::mouseClick(child<QPushButton>(editor, "CmdTest"), Qt::LeftButton);
    else if (step == QLatin1String("ok"))
        QTest::mouseClick(child<QPushButton>(editor, "OKButton"), Qt::LeftButton);
    else if (step == QLatin1String("cancel"))
        QTest::mouseClick(child<QPushButton>(editor, "CancelButton"), Qt::LeftButton);
    else if (step == QLatin1String("close"))
        editor.close();
    else if (step == QLatin1String("reopen"))
        editor.show();
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

void TestFrmFormula::opensAsAFixedToolWindowAtSlotOne()
{
    open({{1, "x^2+1"}, {2, "7"}});
    FrmFormula &editor = m_rig->editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Formula Editor"));
    // 6000 x 1320 twips are 400 x 88 pixels; equal minimum and maximum sizes keep the window from
    // being resized.
    QCOMPARE(editor.size(), twipsSize(6000, 1320));
    QCOMPARE(editor.minimumSize(), editor.maximumSize());
    QCOMPARE(editor.windowType(), Qt::Tool);
    QVERIFY(editor.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(
        !(editor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(isCentredOnScreen(editor));
    QCOMPARE(child<QLabel>(editor, "LabelFormula")->text(), QStringLiteral("#1"));
    QCOMPARE(box("TxtFormula")->text(), QStringLiteral("x^2+1"));
    auto *scroll = child<QScrollBar>(editor, "HScroll");
    QCOMPARE(scroll->value(), 1);
    // The range is the range of slot numbers, so slot 0 of the array is never shown. With a page
    // step of 1, a click beside the slider moves on by one slot, as the arrows do.
    QCOMPARE(scroll->minimum(), 1);
    QCOMPARE(scroll->maximum(), 100);
    QCOMPARE(scroll->singleStep(), 1);
    QCOMPARE(scroll->pageStep(), 1);
    QCOMPARE(valueBox(0)->text(), QStringLiteral("X="));
    QCOMPARE(valueBox(1)->text(), QStringLiteral("Y="));
    QCOMPARE(valueBox(2)->text(), QStringLiteral("Z="));
    QVERIFY(box("TxtResult")->text().isEmpty());
    QVERIFY(!box("TxtResult")->isReadOnly());
    QCOMPARE(editor.focusWidget(), child<QPushButton>(editor, "OKButton"));
    for (QPushButton *button : editor.findChildren<QPushButton *>())
        QVERIFY(!button->autoDefault() && !button->isDefault());
    // The working copy holds every slot from the start, not just the one on show: slot 2 is
    // already there though the editor stands at slot 1.
    QCOMPARE(m_rig->editor.editSlots()[2], std::string("7"));
}

void TestFrmFormula::controlsSitWhereTheyBelongInTabOrder_data()
{
    // An index of -1 means the control is found by its name alone. The row's title serves as well,
    // as the control's entry in the tab order, so the two spellings must agree.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("OKButton") << "OKButton" << -1 << "OK" << twipsRect(4680, 720, 1215, 255);
    QTest::newRow("CancelButton") << "CancelButton" << -1 << "Cancel"
                                  << twipsRect(4680, 960, 1215, 255);
    QTest::newRow("HScroll") << "HScroll" << -1 << QString() << twipsRect(3720, 960, 375, 255);
    QTest::newRow("LabelFormula") << "LabelFormula" << -1 << "#1" << twipsRect(4200, 960, 495, 255);
    QTest::newRow("Label1") << "Label1" << -1 << "Formula:" << twipsRect(120, 0, 615, 255);
    QTest::newRow("TxtFormula") << "TxtFormula" << -1 << QString()
                                << twipsRect(120, 240, 5775, 285);
    QTest::newRow("Label2") << "Label2" << -1 << "Test formula:" << twipsRect(120, 600, 975, 255);
    QTest::newRow("TxtValue(0)") << "TxtValue" << 0 << "X=" << twipsRect(1200, 600, 375, 285);
    QTest::newRow("TxtValue(1)") << "TxtValue" << 1 << "Y=" << twipsRect(1560, 600, 375, 285);
    QTest::newRow("TxtValue(2)") << "TxtValue" << 2 << "Z=" << twipsRect(1920, 600, 375, 285);
    QTest::newRow("Label3") << "Label3" << -1 << "Result:" << twipsRect(120, 960, 495, 255);
    QTest::newRow("TxtResult") << "TxtResult" << -1 << QString() << twipsRect(720, 960, 2895, 285);
    QTest::newRow("CmdTest") << "CmdTest" << -1 << "Test" << twipsRect(2400, 600, 495, 255);
    QTest::newRow("CmdPlot") << "CmdPlot" << -1 << "Plot" << twipsRect(2960, 600, 615, 255);
}

void TestFrmFormula::controlsSitWhereTheyBelongInTabOrder()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    open({});
    QWidget *control = index < 0 ? m_rig->editor.findChild<QWidget *>(name) : valueBox(index);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Measured with the font in use, so a caption cut off by its label is noticed.
        QVERIFY(label->fontMetrics().horizontalAdvance(caption) <= label->width());
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), caption);
    } else if (auto *text = qobject_cast<QLineEdit *>(control)) {
        QCOMPARE(text->text(), caption);
    }

    // The tab order runs through the focusable controls in the order of the table.
    const QStringList order = {"OKButton",    "CancelButton", "HScroll",     "TxtFormula",
                               "TxtValue(0)", "TxtValue(1)",  "TxtValue(2)", "TxtResult",
                               "CmdTest",     "CmdPlot"};
    // Labels are not in the list and give -1; their rows end here.
    const qsizetype position = order.indexOf(QString::fromLatin1(QTest::currentDataTag()));
    if (position < 0)
        return;
    QVERIFY(control->focusPolicy() & Qt::TabFocus);
    // The focus chain is a ring through all widgets of the window, labels included, so those that
    // Tab passes over are skipped.
    QWidget *next = control->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    // The remainder closes the ring: after CmdPlot at 9 comes (9 + 1) % 10 = 0, the OK button.
    const QString expected = order[(position + 1) % order.size()];
    // In "TxtValue(1)" the character at 9 is the digit between the brackets, which is the box's
    // index.
    const int expectedIndex =
        expected.startsWith(QLatin1String("TxtValue")) ? expected[9].digitValue() : -1;
    QWidget *expectedWidget =
        expectedIndex < 0 ? m_rig->editor.findChild<QWidget *>(expected) : valueBox(expectedIndex);
    QCOMPARE(next, expectedWidget);
}

void TestFrmFormula::editingMovingTestingAndClosing_data()
{
    // "before" fills the store and "steps" are handed to perform one by one. The texts are then
    // read from the editor even if it has closed. "after" names only the slots worth checking, so
    // an empty map checks none.
    QTest::addColumn<Slots>("before");
    QTest::addColumn<QString>("ans");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("result");
    QTest::addColumn<Slots>("after");
    QTest::addColumn<int>("messages");

    // The edit lives in the working copy: slot 5 shows 2*3 on return, while the store still holds
    // 1+1.
    QTest::newRow("an edit survives moving away and back")
        << Slots{{5, "1+1"}, {6, "6*6"}} << "0" << QStringList{"go 5", "type 2*3", "go 6", "go 5"}
        << true << "#5"
        << "2*3"
        << "" << Slots{{5, "1+1"}} << 0;
    QTest::newRow("moving shows each slot's own text")
        << Slots{{5, "1+1"}, {6, "6*6"}} << "0" << QStringList{"go 5", "go 6"} << true << "#6"
        << "6*6"
        << "" << Slots{} << 0;
    QTest::newRow("cancel drops the edit and the next opening shows the stored text")
        << Slots{{5, "1+1"}} << "0" << QStringList{"go 5", "type 2*3", "cancel", "reopen", "go 5"}
        << true << "#5"
        << "1+1"
        << "" << Slots{{5, "1+1"}} << 0;
    // The closed window's boxes still hold the dropped text, 9; what counts is that the store
    // keeps 4.
    QTest::newRow("the close box drops the edit too")
        << Slots{{1, "4"}} << "0" << QStringList{"type 9", "close"} << false << "#1"
        << "9"
        << "" << Slots{{1, "4"}} << 0;
    // The test leaves 5 in the result box, so the empty result expected here shows that reopening
    // clears it.
    QTest::newRow("reopening starts again at slot 1 with the prompts")
        << Slots{{1, "4"}, {3, "5"}} << "0"
        << QStringList{"go 3", "x 2", "test", "cancel", "reopen"} << true << "#1"
        << "4"
        << "" << Slots{} << 0;
    // OK rewrites the stored text even where nothing was typed. The box is not refreshed and still
    // shows the old spelling.
    QTest::newRow("ok normalises an untouched hand-made slot")
        << Slots{{1, "x^2+1"}} << "0" << QStringList{"ok"} << false << "#1"
        << "x^2+1"
        << "" << Slots{{1, "x ^ 2 + 1"}} << 0;
    // Brackets and operators get a space on either side and doubled ones are folded, but a space
    // at the end stays: hence the blank after the closing bracket.
    QTest::newRow("ok stores edits normalised, doubled spaces folded")
        << Slots{{1, "x^2+1"}} << "0" << QStringList{"go 3", "type 2*(1+1)", "ok"} << false << "#3"
        << "2*(1+1)"
        << "" << Slots{{1, "x ^ 2 + 1"}, {3, "2 * ( 1 + 1 ) "}} << 0;
    // The case decides: with Ans at 6, "ans" is replaced by 6 for good, while "Ans" stays a name
    // and takes its value at each later calculation.
    QTest::newRow("ok writes lower-case ans out, leaves Ans for later")
        << Slots{{1, "ans*2"}, {2, "Ans*2"}} << "6" << QStringList{"ok"} << false << "#1"
        << "ans*2"
        << "" << Slots{{1, "6 * 2"}, {2, "Ans * 2"}} << 0;
    QTest::newRow("test puts the box text in unrounded")
        << Slots{{1, "X*2"}} << "0" << QStringList{"x 2.5", "test"} << true << "#1"
        << "X*2"
        << "5" << Slots{{1, "X*2"}} << 0;
    // 1 + 2 * 3 = 7. The upper-casing is done for the calculation only; the formula box keeps its
    // small letters.
    QTest::newRow("test upper-cases the variables first")
        << Slots{{1, "x+y*z"}} << "0" << QStringList{"x 1", "y 2", "z 3", "test"} << true << "#1"
        << "x+y*z"
        << "7" << Slots{} << 0;
    QTest::newRow("test works on the edited text")
        << Slots{{1, "1"}} << "0" << QStringList{"type 2^3", "test"} << true << "#1"
        << "2^3"
        << "8" << Slots{{1, "1"}} << 0;
    // f(1,0) calls slot 1, which holds 5 in the store and 7 in the working copy. The result 5 * 2
    // = 10, not 14, shows that the store is asked.
    QTest::newRow("test calls the stored slot, not its edited text")
        << Slots{{1, "5"}} << "0" << QStringList{"type 7", "go 2", "type f(1,0)*2", "test"} << true
        << "#2"
        << "f(1,0)*2"
        << "10" << Slots{{1, "5"}, {2, ""}} << 0;
    // The untouched box still says "X=", and that text takes the place of X. The formula cannot be
    // calculated, so there is one message and no result.
    QTest::newRow("a prompt left in a value box goes into the formula")
        << Slots{{1, "X+1"}} << "0" << QStringList{"test"} << true << "#1"
        << "X+1"
        << "" << Slots{} << 1;
    // An empty formula is no error: no message is expected either.
    QTest::newRow("test of an empty slot shows nothing")
        << Slots{} << "0" << QStringList{"go 9", "test"} << true << "#9"
        << ""
        << "" << Slots{} << 0;
    // The 8 comes from 4 * 2 in slot 1 and stays although slot 2 with its 3 is now on show.
    QTest::newRow("value and result boxes keep their texts while moving")
        << Slots{{1, "X*2"}, {2, "3"}} << "0" << QStringList{"x 4", "test", "go 2"} << true << "#2"
        << "3"
        << "8" << Slots{} << 0;
}

void TestFrmFormula::editingMovingTestingAndClosing()
{
    QFETCH(Slots, before);
    QFETCH(QString, ans);
    QFETCH(QStringList, steps);
    QFETCH(bool, open);
    QFETCH(QString, label);
    QFETCH(QString, formula);
    QFETCH(QString, result);
    QFETCH(Slots, after);
    QFETCH(int, messages);
    // Set before the steps run, so that OK and Test find this value.
    m_rig->calculator.setAns(ans.toStdString());
    // The fetched column "open" hides the method of that name, so the call has to go through this.
    this->open(before);
    for (const QString &step : steps)
        perform(step);
    QCOMPARE(m_rig->editor.isVisible(), open);
    QCOMPARE(child<QLabel>(m_rig->editor, "LabelFormula")->text(), label);
    QCOMPARE(box("TxtFormula")->text(), formula);
    QCOMPARE(box("TxtResult")->text(), result);
    for (const auto &[slot, text] : after)
        QCOMPARE(stored(slot), text);
    QCOMPARE(int(m_rig->reporter.messages.size()), messages);
    QCOMPARE(QString::fromStdString(m_rig->calculator.ans()), ans); // Test never sets Ans
}

void TestFrmFormula::okWritesTheDataFile()
{
    open({{1, "x^2+1"}, {100, "2"}});
    perform("go 4");
    perform("type sqrt9");
    perform("ok");
    QFile file(QString::fromStdString(m_rig->store.file().string()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // 100 slots each end in a line break, so splitting yields 100 lines and an empty rest. There
    // is no line for slot 0: slot n is lines[n - 1], with the carriage return still on it.
    QCOMPARE(lines.size(), 101);
    QCOMPARE(lines[0], QByteArray("x ^ 2 + 1\r"));
    // The space before the function's name is part of the stored form, even at the start of a
    // line.
    QCOMPARE(lines[3], QByteArray(" sqrt 9\r"));
    QCOMPARE(lines[99], QByteArray("2\r"));
    QVERIFY(m_rig->reporter.messages.empty());
}

void TestFrmFormula::aLongFormulaIsShownAndSavedWhole()
{
    QString longFormula;
    // Gives 10000 * 4 + 1 = 40001 characters, more than the 32767 a QLineEdit takes by default.
    // The text is already spaced as OK would write it, so it must come back unchanged.
    for (int i = 0; i < 10000; ++i)
        longFormula += QStringLiteral("1 + ");
    longFormula += QStringLiteral("1");
    open({{1, longFormula}});
    QCOMPARE(box("TxtFormula")->text(), longFormula);
    perform("ok");
    QVERIFY(!m_rig->editor.isVisible());
    QCOMPARE(stored(1), longFormula);
}

void TestFrmFormula::failedSaveKeepsTheEditorOpenAndTheStoreAsItWas_data()
{
    QTest::addColumn<bool>("fileIsAFolder");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the data file's place is a folder") << true << "x*3";
    // The check mark is the character the file has no way to store, so this save fails over the
    // text and not over the file's place.
    QTest::newRow("a formula the file cannot hold") << false << QString::fromUtf8("x*3\u2713");
}

void TestFrmFormula::failedSaveKeepsTheEditorOpenAndTheStoreAsItWas()
{
    QFETCH(bool, fileIsAFolder);
    QFETCH(QString, typed);
    const QString file = QString::fromStdString(m_rig->store.file().string());
    // A folder with the data file's own name makes writing there impossible.
    if (fileIsAFolder)
        QVERIFY(QDir().mkpath(file));
    open({{1, "x^2+1"}, {2, "4"}});
    perform("go 2");
    perform("type " + typed);
    perform("ok");
    QCOMPARE(m_rig->reporter.messages.size(), std::size_t(1));
    QVERIFY(m_rig->editor.isVisible());
    QCOMPARE(box("TxtFormula")->text(), typed);
    // The working copy keeps the text exactly as typed, and slot 1 is not respaced either: a
    // failed OK leaves no half-done changes in the editor or the store.
    QCOMPARE(QString::fromStdString(m_rig->editor.editSlots()[2]), typed);
    QCOMPARE(m_rig->editor.editSlots()[1], std::string("x^2+1"));
    QCOMPARE(stored(1), QStringLiteral("x^2+1"));
    QCOMPARE(stored(2), QStringLiteral("4"));
    QCOMPARE(QFileInfo(file).isDir(), fileIsAFolder);

    // Once the trouble is gone, the same work is saved.
    if (fileIsAFolder)
        QVERIFY(QDir(file).removeRecursively());
    else
        perform("type x*3");
    // The same OK goes through now, and both slots arrive in the store in their spaced form.
    perform("ok");
    QVERIFY(!m_rig->editor.isVisible());
    QCOMPARE(stored(2), QStringLiteral("x * 3"));
    QCOMPARE(stored(1), QStringLiteral("x ^ 2 + 1"));
}

void TestFrmFormula::mouseDownInAValueBoxSelectsItsWholeText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("X box, left button") << 0 << Qt::LeftButton;
    QTest::newRow("Y box, left button") << 1 << Qt::LeftButton;
    QTest::newRow("Z box, right button") << 2 << Qt::RightButton;
}

void TestFrmFormula::mouseDownInAValueBoxSelectsItsWholeText()
{
    QFETCH(int, index);
    QFETCH(Qt::MouseButton, button);
    open({});
    QLineEdit *target = valueBox(index);
    target->setText(QStringLiteral("12.75"));
    // Puts the cursor in the middle with nothing selected, so that the selection found below can
    // only come from the press.
    target->setCursorPosition(2);
    QTest::mousePress(target, button, {}, QPoint(3, 5));
    // Checked while the button is still down: the press itself selects, not the release.
    QCOMPARE(target->selectionStart(), 0);
    QCOMPARE(target->selectedText(), QStringLiteral("12.75"));
    QTest::mouseRelease(target, button, {}, QPoint(3, 5));
    // Typing one key replaces the whole text only if the selection has also survived the release.
    if (button == Qt::LeftButton) {
        QTest::keyClicks(target, QStringLiteral("3"));
        QCOMPARE(target->text(), QStringLiteral("3"));
    }
}

void TestFrmFormula::enterAndEscapePressNoButton()
{
    open({{1, "x^2+1"}});
    // A line edit passes these keys on to the dialog, where Enter would press a default button and
    // Escape would normally close it.
    for (QLineEdit *target : {box("TxtFormula"), valueBox(0), box("TxtResult")}) {
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QTest::keyClick(&m_rig->editor, Qt::Key_Escape);
    QVERIFY(m_rig->editor.isVisible());
    QCOMPARE(stored(1), QStringLiteral("x^2+1"));
    // The rig creates no file, so its absence shows that OK has not run.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(m_rig->store.file().string())));
    QVERIFY(box("TxtResult")->text().isEmpty());
    QVERIFY(m_rig->reporter.messages.empty());
}

// Another window saved slot 2 after this one loaded; OK here changed slot 3 only.
void TestFrmFormula::okKeepsWhatAnotherWindowSavedMeanwhile()
{
    const std::filesystem::path file = m_rig->store.file();
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before it is loaded.
    std::ofstream(file, std::ios::binary) << "1\r\n2\r\n3\r\n";
    QVERIFY(m_rig->store.LoadFormula(m_rig->reporter));
    open({});
    // Changes the file behind the editor's back; its working copy still has "2" in slot 2.
    std::ofstream(file, std::ios::binary) << "1\r\nother\r\n3\r\n";
    perform("go 3");
    perform("type x+3");
    perform("ok");
    QVERIFY(!m_rig->editor.isVisible());
    // OK merges by slot: one not edited here takes the file's newer text, and the edited one takes
    // the editor's.
    QCOMPARE(stored(2), QStringLiteral("other"));
    QCOMPARE(stored(3), QStringLiteral("x + 3"));
    QVERIFY(m_rig->reporter.messages.empty());
}

void TestFrmFormula::okWaitsForAnotherSaveBesideTheWindow_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the other save ends") << "release" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("the close box") << "close" << false;
}

// Another program's save holds the file while OK would save: the editor keeps answering
// meanwhile, its controls held but Cancel, and the save goes on once the file is free, or
// stops unwritten at Cancel or the close box, which then close the editor as Cancel does.
void TestFrmFormula::okWaitsForAnotherSaveBesideTheWindow()
{
    QFETCH(QString, then);
    QFETCH(bool, saved);
    const std::filesystem::path file = m_rig->store.file();
    std::ofstream(file, std::ios::binary) << "x+1\r\n";
    QVERIFY(m_rig->store.LoadFormula(m_rig->reporter));
    open({});
    perform("type x+2");
    std::string reason;
    // Holds the file for as long as this object lives, as another program's save would. On failure
    // the pointer is null and reason says why.
    std::unique_ptr<files::FileReplacement> other = files::FileReplacement::begin(file, reason);
    QVERIFY2(other, reason.c_str());
    FrmFormula &editor = m_rig->editor;
    // The timer goes on ticking, but the reaction must come just once; the flag also proves later
    // that the wait has been seen.
    bool looked = false;
    // Looks from the window's thread while OK's save waits, once the editor shows it waits.
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, &editor, [&] {
        // A disabled OK button is the sign that the save is waiting; before that, a tick does
        // nothing.
        if (looked || child<QPushButton>(editor, "OKButton")->isEnabled())
            return;
        looked = true;
        QVERIFY(!box("TxtFormula")->isEnabled());
        QVERIFY(child<QPushButton>(editor, "CancelButton")->isEnabled());
        QCOMPARE(editor.cursor().shape(), Qt::BusyCursor);
        if (then == QLatin1String("release"))
            other.reset();
        else if (then == QLatin1String("cancel"))
            QTest::mouseClick(child<QPushButton>(editor, "CancelButton"), Qt::LeftButton);
        else
            editor.close();
        QVERIFY(editor.isVisible()); // until the save has ended
    });
    look.start();
    // Comes back only when the save has ended. Meanwhile events are still handled, so the timer
    // can look in and let the file go or cancel.
    perform("ok");
    QVERIFY(looked);
    QVERIFY(!editor.isVisible());
    // An ended wait counts as accepted, a cancelled one as rejected, just as if Cancel had been
    // pressed without any save.
    QCOMPARE(editor.result(), saved ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(stored(1), saved ? QStringLiteral("x + 2") : QStringLiteral("x+1"));
    // Where the wait was cancelled the file is still held and is let go here; after "release" this
    // does nothing.
    other.reset();
    std::ifstream read(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(read), {}};
    // "x + 2" with its line break is 7 bytes, followed by the other slots. The unsaved file has
    // only 5 bytes in all, so the comparison covers the whole of it.
    QCOMPARE(bytes.substr(0, 7), saved ? std::string("x + 2\r\n") : std::string("x+1\r\n"));
    QVERIFY(m_rig->reporter.messages.empty());
    QVERIFY(box("TxtFormula")->isEnabled()); // given back for the next opening
}

// Too large to be read, so the start gave empty slots; OK must not put them in its place.
void TestFrmFormula::okLeavesAFileItCannotReadAlone()
{
    const std::filesystem::path file = m_rig->store.file();
    std::ofstream(file, std::ios::binary) << "x+1\r\n";
    // Grows the file to one byte above the limit without having to write the bytes.
    std::filesystem::resize_file(file, files::kLargestDataFile + 1);
    QVERIFY(!m_rig->store.LoadFormula(m_rig->reporter));
    open({});
    perform("type x*2");
    perform("ok");
    // The first message comes from LoadFormula above and the second from OK, which is the one
    // looked at.
    QCOMPARE(m_rig->reporter.messages.size(), std::size_t(2));
    const QString text = QString::fromStdString(m_rig->reporter.messages[1].text);
    QVERIFY2(text.contains(QString::fromStdString(file.string())), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("larger than 64 MB")), qPrintable(text));
    QVERIFY(m_rig->editor.isVisible());
    QCOMPARE(box("TxtFormula")->text(), QStringLiteral("x*2"));
    QCOMPARE(std::filesystem::file_size(file), files::kLargestDataFile + 1);
}

// No one may write the file, root included: OK says so and the editor keeps what was typed.
void TestFrmFormula::okLeavesAWriteProtectedFileAloneAndKeepsTheWork()
{
    const std::filesystem::path file = m_rig->store.file();
    std::ofstream(file, std::ios::binary) << "x+1\r\n";
    // Leaves the owner's read permission alone, so loading still works and only the save is
    // refused.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    QVERIFY(m_rig->store.LoadFormula(m_rig->reporter));
    open({});
    perform("type x*2");
    perform("ok");
    QCOMPARE(m_rig->reporter.messages.size(), std::size_t(1));
    const QString text = QString::fromStdString(m_rig->reporter.messages[0].text);
    QVERIFY2(text.contains(QStringLiteral("write-protected")), qPrintable(text));
    QVERIFY(m_rig->editor.isVisible());
    QCOMPARE(box("TxtFormula")->text(), QStringLiteral("x*2"));
    QCOMPARE(stored(1), QStringLiteral("x+1"));
    std::ifstream in(file, std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), std::string("x+1\r\n"));
}

// Laying out 16 MB of text in the formula box took seconds and more than a gigabyte: the box
// is given the start of such a text only.
void TestFrmFormula::aHugeFormulaOpensScrollsAndSavesUnchanged()
{
    const std::filesystem::path file = m_rig->store.file();
    // 4 << 20 repeats of four characters and a final 1 are 16777217 characters in one slot.
    const std::string huge = repeated("1 + ", 4 << 20) + "1";
    std::ofstream(file, std::ios::binary) << huge << "\r\n2\r\n";
    QVERIFY(m_rig->store.LoadFormula(m_rig->reporter));
    open({});
    QVERIFY(QTest::qWaitForWindowExposed(&m_rig->editor));
    m_rig->editor.grab(); // painted, as on screen
    QVERIFY(box("TxtFormula")->text().startsWith(QStringLiteral("1 + 1 + ")));
    QVERIFY2(box("TxtFormula")->text().size() < 3000,
             qPrintable(QString::number(box("TxtFormula")->text().size())));
    // The box holds only the beginning, so typing there must be barred: taking the box's text back
    // would lose the rest of the formula. The 9 typed next must have no effect.
    QVERIFY(box("TxtFormula")->isReadOnly());
    QTest::keyClicks(box("TxtFormula"), QStringLiteral("9"));
    perform("go 2");
    QCOMPARE(box("TxtFormula")->text(), QStringLiteral("2"));
    // The lock belongs to the slot on show, not to the box: slot 2 is short and can be edited
    // again.
    QVERIFY(!box("TxtFormula")->isReadOnly());
    perform("go 1");
    m_rig->editor.grab();
    perform("ok");
    QVERIFY(!m_rig->editor.isVisible());
    // Compared with == in QVERIFY, as QCOMPARE would try to print both texts of 16 MB on failure.
    // Moving away and back must not have put the shortened text into the slot.
    QVERIFY(m_rig->store.FormulaSlots[1] == huge);
    std::ifstream in(file, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QVERIFY(saved.starts_with(huge + "\r\n2\r\n"));
    QVERIFY(m_rig->reporter.messages.empty());
}

// Slots 2 to 36 hold 10^6 characters each, 35 MB in all; spaced out by OK they would take
// 70 MB, more than the next start reads. OK names them, saves nothing and keeps the editor open.
void TestFrmFormula::okRefusesFormulasTooLongOnceStoredAndKeepsTheWork()
{
    const std::filesystem::path file = m_rig->store.file();
    std::string bytes = "x+1\r\n";
    // Each of the 35 slots holds 2 * 499,999 + 1 = 999,999 characters. With a space on both sides
    // of every plus it becomes 1,999,997, or about 70 million for all of them, while the unspaced
    // file still loads.
    for (int slot = 2; slot <= 36; ++slot)
        bytes += repeated("1+", 499'999) + "1\r\n";
    std::ofstream(file, std::ios::binary) << bytes;
    QVERIFY(m_rig->store.LoadFormula(m_rig->reporter));
    open({});
    perform("type x+2");
    perform("ok");
    QCOMPARE(m_rig->reporter.messages.size(), std::size_t(1));
    const QString text = QString::fromStdString(m_rig->reporter.messages[0].text);
    // Neighbouring slots are named as one range, and slot 1, which is short, is not among them.
    QVERIFY2(text.contains(QStringLiteral("Formulas too long to fit: 2 to 36 (")),
             qPrintable(text));
    QVERIFY(m_rig->editor.isVisible());
    QCOMPARE(box("TxtFormula")->text(), QStringLiteral("x+2"));
    // Saving is all or nothing: the short edit in slot 1 would fit, yet it does not reach the
    // store either.
    QCOMPARE(stored(1), QStringLiteral("x+1"));
    std::ifstream in(file, std::ios::binary);
    QVERIFY(std::string(std::istreambuf_iterator<char>(in), {}) == bytes);
}

QTEST_MAIN(TestFrmFormula)
#include "tst_frmformula.moc"

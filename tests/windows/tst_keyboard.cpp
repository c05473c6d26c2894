/*
 * Checks that the calculator's windows can be worked from the keyboard and that their controls
 * carry accessible names. The tests build the real windows on the stack, send them key events
 * through Qt Test and compare names, focus moves, box texts and visibility with expected values.
 * Helpers in the unnamed namespace collect names and follow the focus; the _data slots supply rows
 * that refer to controls by object name. A test that follows the focus first waits until its
 * window is active. One ModalWatch, made in initTestCase, closes the Help windows that F1 opens.
 */
#include "dialogtestsupport.h"
#include "editorrig.h"
#include "recordingreporter.h"

#include "engine/run.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "windows/frmabout.h"
#include "windows/frmformula.h"
#include "windows/frmhelp.h"
#include "windows/frmhistory.h"
#include "windows/frmmain.h"
#include "windows/frmplot.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Names = QMap<QString, QString>;

namespace {

// The calculator window over a data file of its own, with the engine's messages recorded.
struct MainRig
{
    // Members are built in declaration order, so folder and reporter exist before window receives
    // the path and the pointer, and they are destroyed after it. Declaring window above them would
    // break both.
    MainRig() : window(file(), &reporter) {}

    // The path lies inside the temporary folder, so the data file disappears with the rig and two
    // rigs do not share one.
    std::filesystem::path file() const
    {
        return QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString();
    }

    QTemporaryDir folder;
    RecordingReporter reporter;
    FrmMain window;
};

// A qobject_cast gives null for a widget of another class, so plain containers are left out.
// Subclasses count: a push button passes as a QAbstractButton.
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QScrollBar *>(widget);
}

// Controls without an accessible name, by object name.
QStringList unnamedControls(const QWidget &window)
{
    QStringList unnamed;
    // The search goes through the whole tree below the window, so controls nested in containers
    // are examined too. The window itself is not in the list.
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (isControl(control) && control->accessibleName().isEmpty())
            unnamed << control->objectName();
    }
    return unnamed;
}

// A control that cannot be found gives a text that matches no expected name, so a renamed object
// ends as a failed comparison and not as a null pointer being followed.
QString nameOf(const QWidget &window, const QString &objectName)
{
    const QWidget *control = window.findChild<QWidget *>(objectName);
    return control ? control->accessibleName() : QStringLiteral("<no such control>");
}

// Presses Tab (or Shift+Tab) in the focused control of window, steps times, and returns the
// object names the focus went to.
QStringList tabThrough(QWidget &window, int steps, Qt::KeyboardModifiers modifiers = {})
{
    QStringList visited;
    for (int step = 0; step < steps; ++step) {
        // The focus is asked for again at each step, because the previous Tab moved it. With
        // nothing focused there is no widget to send the key to, so the list ends early with a
        // marker that fails the comparison.
        QWidget *focused = window.focusWidget();
        if (!focused)
            return visited << QStringLiteral("<nothing focused>");
        QTest::keyClick(focused, Qt::Key_Tab, modifiers);
        QWidget *now = window.focusWidget();
        QString name = now ? now->objectName() : QStringLiteral("<nothing focused>");
        // Boxes that share one object name are told apart by their index property: the TxtValue
        // box with index 1 is listed as TxtValue(1).
        if (now && now->property("index").isValid())
            name += QStringLiteral("(%1)").arg(now->property("index").toInt());
        visited << name;
    }
    return visited;
}

// Showing a window only asks the window system to activate it, and the activation arrives later
// through the event loop. Waiting here lets it arrive before a test reads the focus or sends a
// key.
void showAndActivate(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot whose name ends in _data
// first, to fill the table for the test of the same name. The tests share no window: each builds
// its own, so one can be changed or run alone without the others.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The History window keeps its place in the settings: never in the user's own.
        QStandardPaths::setTestModeEnabled(true);
        m_watch = std::make_unique<ModalWatch>();
    }

    void everyControlHasAnAccessibleName();
    void controlsAreNamedAfterCaptionOrRole_data();
    void controlsAreNamedAfterCaptionOrRole();
    void namesFollowCaptionsTheProgramChanges();

    void mainWindowTabsBetweenFormulaAndAnswerOnly();
    void dialogsTabInTheirOrder_data();
    void dialogsTabInTheirOrder();

    void mainWindowWorksWithoutAMouse();
    void menuKeyOpensThePopupMenuUnderTheBox_data();
    void menuKeyOpensThePopupMenuUnderTheBox();
    void keysHaveNoShortcuts();

    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void enterPressesTheFocusedButton();
    void slotScrollBarShowsItsFocusAndMovesByOne();
    void f1OpensHelpFromEveryWindow();

private:
    std::unique_ptr<ModalWatch> m_watch;
};

// A label, button, line edit or scroll bar added to one of these four windows needs an accessible
// name, or its object name turns up in the list and the comparison with an empty list fails.
void TestKeyboard::everyControlHasAnAccessibleName()
{
    MainRig main;
    QCOMPARE(unnamedControls(main.window), QStringList());
    EditorRig editor;
    editor.editor.show();
    QCOMPARE(unnamedControls(editor.editor), QStringList());
    FrmHelp help;
    help.show();
    QCOMPARE(unnamedControls(help), QStringList());
    FrmAbout about;
    QCOMPARE(unnamedControls(about), QStringList());
}

void TestKeyboard::controlsAreNamedAfterCaptionOrRole_data()
{
    // Each row maps object names to accessible names for one window. Names need not be unique:
    // Label2 and Textans are both "Answer", and keys 3 and 45 are both "Unused key". Boxes without
    // a caption of their own, such as Text1, are named after their role.
    QTest::addColumn<QString>("window");
    QTest::addColumn<Names>("names");
    QTest::newRow("main window") << "FrmMain"
                                 << Names{{"Label1", "Please enter a mathematical formula below:"},
                                          {"LabelAbout", "About"},
                                          {"Text1", "Formula"},
                                          {"Label2", "Answer"},
                                          {"CmdExtend", "Brief List"},
                                          {"Textans", "Answer"},
                                          {"CmdButton(0)", "Shift"},
                                          {"CmdButton(3)", "Unused key"},
                                          {"CmdButton(29)", "+/-"},
                                          {"CmdButton(45)", "Unused key"},
                                          {"CmdButton(49)", "="}};
    QTest::newRow("formula editor") << "FrmFormula" << Names{{"OKButton", "OK"},
                                                             {"CancelButton", "Cancel"},
                                                             {"HScroll", "Formula number"},
                                                             {"LabelFormula", "#1"},
                                                             {"Label1", "Formula:"},
                                                             {"TxtFormula", "Formula"},
                                                             {"Label2", "Test formula:"},
                                                             {"Label3", "Result:"},
                                                             {"TxtResult", "Result"},
                                                             {"CmdTest", "Test"},
                                                             {"CmdPlot", "Plot"}};
    QTest::newRow("help window") << "FrmHelp"
                                 << Names{{"Label", "Help page 1"}, {"CmdPrev", "Prev"},
                                          {"CmdNext", "Next"},      {"OKButton", "OK"},
                                          {"Label1", "ErrorCode"},  {"TxtErrorCode", "ErrorCode"}};
    QTest::newRow("about box") << "FrmAbout"
                               << Names{{"Image1", "Picture"},
                                        {"Label2", "Quorvane Mirabex By Tobrin"},
                                        {"LabelContect", "Web page of Tobrin on Veldhub"},
                                        {"Label3", "<--Click here to Contect Tobrin on Veldhub"},
                                        {"Cmdclose", "Close"},
                                        {"Label1", "Quorvane, a formula calculator"}};
}

void TestKeyboard::controlsAreNamedAfterCaptionOrRole()
{
    QFETCH(QString, window);
    // The alias Names is needed here: the preprocessor would split QMap<QString, QString> at its
    // comma and hand the macro one argument too many.
    QFETCH(Names, names);
    MainRig main;
    EditorRig editor;
    editor.editor.show();
    FrmHelp help;
    help.show();
    FrmAbout about;
    // The window column of a row must match a key of this map. Looking up an unknown key in a
    // const QMap yields a null pointer, which the loop below would follow, so a row for a new
    // window needs an entry here too.
    const QMap<QString, QWidget *> windows = {{"FrmMain", &main.window},
                                              {"FrmFormula", &editor.editor},
                                              {"FrmHelp", &help},
                                              {"FrmAbout", &about}};
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        QCOMPARE(nameOf(*windows[window], name.key()), name.value());
    if (window == QLatin1String("FrmFormula")) {
        // The three value boxes share the object name TxtValue, so the table cannot address them
        // one by one. Their names are sorted before the comparison, which makes the order of the
        // child widgets irrelevant.
        const QList<QLineEdit *> values = editor.editor.findChildren<QLineEdit *>("TxtValue");
        QStringList valueNames;
        for (const QLineEdit *box : values)
            valueNames << box->accessibleName();
        valueNames.sort();
        QCOMPARE(valueNames, QStringList({"X value", "Y value", "Z value"}));
    }
}

// A name set once at construction is not enough: moving the scroll bar to 37 has to turn the name
// of LabelFormula from "#1" into "#37", and turning a Help page has to renew both its name and its
// description.
void TestKeyboard::namesFollowCaptionsTheProgramChanges()
{
    EditorRig editor;
    editor.editor.show();
    editor.editor.findChild<QScrollBar *>("HScroll")->setValue(37);
    QCOMPARE(nameOf(editor.editor, "LabelFormula"), QStringLiteral("#37"));

    FrmHelp help;
    help.show();
    QTest::mouseClick(help.findChild<QAbstractButton *>("CmdNext"), Qt::LeftButton);
    auto *page = help.findChild<QLabel *>("Label");
    QCOMPARE(page->accessibleName(), QStringLiteral("Help page 2"));
    // The name gives just the page number; the full text of the page is carried by the
    // description, so both must change together with the label's text.
    QCOMPARE(page->accessibleDescription(), page->text());
    QVERIFY(page->accessibleDescription().startsWith(QLatin1String(" secX : 1/ cos X\r\n")));
}

void TestKeyboard::mainWindowTabsBetweenFormulaAndAnswerOnly()
{
    MainRig main;
    // Form_Load has to show the window itself: the test makes no call to show() before it waits
    // for the activation.
    main.window.Form_Load();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    QCOMPARE(main.window.focusWidget()->objectName(), QStringLiteral("Text1"));
    QTest::mouseClick(main.window.findChild<QAbstractButton *>("CmdExtend"), Qt::LeftButton);
    // Four steps over two boxes make two full rounds, so a third tab stop would appear in the
    // list. The round ends in Text1, from where Shift+Tab has to reach Textans first.
    QCOMPARE(tabThrough(main.window, 4), QStringList({"Textans", "Text1", "Textans", "Text1"}));
    QCOMPARE(tabThrough(main.window, 2, Qt::ShiftModifier), QStringList({"Textans", "Text1"}));
}

// The column first holds the control that has the focus when the dialog appears. The column order
// lists the stops after it and ends with first again, so each row describes a closed circle. The
// about box has a single stop, so Tab on Cmdclose returns to Cmdclose.
void TestKeyboard::dialogsTabInTheirOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("formula editor")
        << "FrmFormula"
        << "OKButton"
        << QStringList{"CancelButton", "HScroll",   "TxtFormula", "TxtValue(0)", "TxtValue(1)",
                       "TxtValue(2)",  "TxtResult", "CmdTest",    "CmdPlot",     "OKButton"};
    QTest::newRow("help window") << "FrmHelp"
                                 << "CmdPrev"
                                 << QStringList{"CmdNext", "OKButton", "TxtErrorCode", "CmdPrev"};
    QTest::newRow("about box") << "FrmAbout"
                               << "Cmdclose" << QStringList{"Cmdclose"};
}

void TestKeyboard::dialogsTabInTheirOrder()
{
    QFETCH(QString, window);
    QFETCH(QString, first);
    QFETCH(QStringList, order);
    EditorRig editor;
    FrmHelp help;
    FrmAbout about;
    const QMap<QString, QWidget *> windows = {
        {"FrmFormula", &editor.editor}, {"FrmHelp", &help}, {"FrmAbout", &about}};
    QWidget &dialog = *windows[window];
    // Just the dialog under test is shown. The other two stay hidden and cannot take the
    // activation from it.
    showAndActivate(dialog);
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName(), first);
    // The row's length sets the number of Tab presses: ten for the editor, four for Help, one for
    // the about box. A new tab stop in a dialog therefore needs its place in the row.
    QCOMPARE(tabThrough(dialog, int(order.size())), order);
}

// Typing, Enter, Tab to the answer box and copying: the whole round without a mouse.
void TestKeyboard::mainWindowWorksWithoutAMouse()
{
    MainRig main;
    main.window.Form_Load();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    // The sine is taken in degrees, so the sum is 0.5 + 8 = 8.5. The keys go to whatever holds the
    // focus, so the test also depends on the window starting in the formula box and staying there
    // after Enter.
    QTest::keyClicks(main.window.focusWidget(), QStringLiteral("sin30+2^3"));
    QTest::keyClick(main.window.focusWidget(), Qt::Key_Return);
    auto *answer = main.window.findChild<QLineEdit *>("Textans");
    QCOMPARE(answer->text(), QStringLiteral("8.5"));
    QTest::keyClick(main.window.focusWidget(), Qt::Key_Tab);
    QCOMPARE(main.window.focusWidget(), answer);
    QTest::keyClick(answer, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(answer, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("8.5"));
    // The text is still selected from Ctrl+A, so a box open to typing would now hold 9. The
    // unchanged 8.5 shows that the answer can be selected and copied but not edited.
    QTest::keyClicks(answer, QStringLiteral("9"));
    QCOMPARE(answer->text(), QStringLiteral("8.5"));
    QTest::keyClick(answer, Qt::Key_Tab);
    QCOMPARE(main.window.focusWidget()->objectName(), QStringLiteral("Text1"));
    QVERIFY(main.reporter.messages.empty());
}

void TestKeyboard::menuKeyOpensThePopupMenuUnderTheBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    // Key and modifiers travel as plain integers and are cast back to the Qt types in the test; 0
    // stands for no modifier.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key in the formula box") << "Text1" << int(Qt::Key_Menu) << 0;
    QTest::newRow("Shift+F10 in the formula box")
        << "Text1" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("menu key in the answer box") << "Textans" << int(Qt::Key_Menu) << 0;
}

void TestKeyboard::menuKeyOpensThePopupMenuUnderTheBox()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MainRig main;
    main.window.Form_Load();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    auto *textBox = main.window.findChild<QLineEdit *>(box);
    textBox->setFocus();
    QTest::keyClick(textBox, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto *menu = main.window.findChild<QMenu *>("submenu");
    // The menu may appear some time after the key press, so its visibility is polled while events
    // are processed, and its position is read only once it is up.
    QTRY_VERIFY(menu->isVisible());
    // The lower left corner is in the box's own coordinates. It is mapped to the screen because a
    // popup menu's pos() is a screen position.
    QCOMPARE(menu->pos(), textBox->mapToGlobal(textBox->rect().bottomLeft()));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Opening and closing the menu must not leave a character in the box.
    QVERIFY(textBox->text().isEmpty());
}

// The keypad is for the mouse: every key typed goes into the formula box instead.
void TestKeyboard::keysHaveNoShortcuts()
{
    MainRig main;
    const QList<QAbstractButton *> keys =
        main.window.findChild<QButtonGroup *>("CmdButton")->buttons();
    // Adding or removing a key of the keypad means changing this count, which also keeps the loop
    // below from passing on an empty group.
    QCOMPARE(keys.size(), 50);
    for (const QAbstractButton *key : keys) {
        // Qt gives a button a shortcut by itself when its text contains an ampersand before a
        // letter, so a change of caption alone can make this check fail.
        QVERIFY2(key->shortcut().isEmpty(), qPrintable(key->objectName()));
        // Without a focus policy a key is skipped by Tab, and a click on it leaves the focus where
        // it was.
        QCOMPARE(key->focusPolicy(), Qt::NoFocus);
    }
}

void TestKeyboard::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("box"); // Text1 in the main window, the others in the editor
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::newRow("trailing line end") << "Text1"
                                       << ""
                                       << "(2+3)*4\r\n"
                                       << "(2+3)*4";
    // The rest of the clipboard is dropped, not joined on: "2" goes in after "1+" and gives "1+2",
    // not "1+234".
    QTest::newRow("lines in the middle") << "Text1"
                                         << "1+"
                                         << "2\n3\n4"
                                         << "1+2";
    QTest::newRow("typeset signs")
        << "Text1"
        << "" << QString::fromUtf8("6\u00D72\u22121\u00F73\u00A0+\u20092") << "6*2-1/3 + 2";
    QTest::newRow("editor formula") << "TxtFormula"
                                    << "" << QString::fromUtf8("x\u2212y\n") << "x-y";
    // The value box also cuts the text at the line end but leaves the multiplication sign as it
    // is, where a formula box would turn it into *.
    QTest::newRow("value box keeps its signs")
        << "TxtValue"
        << "" << QString::fromUtf8("2\u00D73\r\nmore") << QString::fromUtf8("2\u00D73");
}

void TestKeyboard::pasteKeepsTheFirstLine()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    MainRig main;
    EditorRig editor;
    // The two windows are of different classes and the conditional operator does not look for a
    // common base by itself, so one side is cast to QWidget.
    QWidget &window = box == "Text1" ? static_cast<QWidget &>(main.window) : editor.editor;
    auto *target = window.findChild<QLineEdit *>(box);
    QVERIFY(target);
    QGuiApplication::clipboard()->setText(clipboard);
    for (const QKeySequence &paste :
         {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
        // Setting the text again undoes the paste of the previous round and puts the cursor at the
        // end, so both key sequences start alike and the paste lands after the old text.
        target->setText(before);
        QTest::keySequence(target, paste);
        QCOMPARE(target->text(), after);
    }
}

// Enter typed on a button with the focus presses it, as Space does, in every dialog.
void TestKeyboard::enterPressesTheFocusedButton()
{
    FrmHelp help;
    showAndActivate(help);
    auto *next = help.findChild<QPushButton *>("CmdNext");
    next->setFocus();
    // The spy must exist before the keys are sent, as it counts only the signals that come after
    // it. Return and the keypad's Enter are different keys in Qt, so each is sent once and two
    // clicks are expected.
    QSignalSpy nextClicks(next, &QPushButton::clicked);
    QTest::keyClick(next, Qt::Key_Return);
    QTest::keyClick(next, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(nextClicks.size(), 2);

    EditorRig editor;
    showAndActivate(editor.editor);
    auto *cancel = editor.editor.findChild<QPushButton *>("CancelButton");
    cancel->setFocus();
    // Cancel and Close shut their windows, so here the press is recognised by the window no longer
    // being visible.
    QTest::keyClick(cancel, Qt::Key_Return);
    QVERIFY(!editor.editor.isVisible());

    FrmAbout about;
    showAndActivate(about);
    auto *close = about.findChild<QPushButton *>("Cmdclose");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Return);
    QVERIFY(!about.isVisible());
}

void TestKeyboard::slotScrollBarShowsItsFocusAndMovesByOne()
{
    EditorRig editor;
    showAndActivate(editor.editor);
    auto *scroll = editor.editor.findChild<QScrollBar *>("HScroll");
    auto *outline = editor.editor.findChild<QWidget *>("HScrollOutline");
    QVERIFY(outline);
    QVERIFY(!outline->isVisible());
    scroll->setFocus();
    // The outline has to appear and vanish at once with the focus, as no waiting check is used. It
    // must enclose the scroll bar and differ from it in size or place, or it would not stand out
    // around it.
    QVERIFY(outline->isVisible());
    QVERIFY(outline->geometry().contains(scroll->geometry()));
    QVERIFY(outline->geometry() != scroll->geometry());
    QTest::keyClick(scroll, Qt::Key_Right);
    QTest::keyClick(scroll, Qt::Key_Right);
    // The bar starts at 1, so two steps to the right give 3 and one step back gives 2.
    QCOMPARE(scroll->value(), 3);
    QTest::keyClick(scroll, Qt::Key_Left);
    QCOMPARE(scroll->value(), 2);
    editor.editor.findChild<QLineEdit *>("TxtFormula")->setFocus();
    QVERIFY(!outline->isVisible());
}

// F1 in any window of the program opens Help over it, modally, with the focus anywhere.
void TestKeyboard::f1OpensHelpFromEveryWindow()
{
    // The order of these objects matters: the history window refers to keeper and the plot uses
    // the rig's calculator, so both must be built first and destroyed last.
    EditorRig rig;
    calculator::HistoryKeeper keeper(rig.folder.filePath("history.txt").toStdString(), false, {});
    FrmHistory history(keeper);
    FrmPlot plot(rig.calculator, "x", {"0", "0", "0"}, 1);
    for (QWidget *window : std::initializer_list<QWidget *>{&rig.editor, &history, &plot}) {
        m_watch->allow(*window); // the plot is modal, shown here without blocking
        showAndActivate(*window);
        // A window in which nothing has the focus receives the key itself.
        QWidget *focused = window->focusWidget() ? window->focusWidget() : window;
        bool helpOverIt = false;
        // The callback has to be in place before F1 is sent, because a modal window can keep
        // control until it is closed. It accepts just a Help window whose parent is the window
        // that got the key.
        m_watch->closeNext([&](QWidget *modal) {
            helpOverIt = qobject_cast<FrmHelp *>(modal) && modal->parentWidget() == window;
        });
        QTest::keyClick(focused, Qt::Key_F1);
        // The callback refers to variables of this round of the loop, so it must have run before
        // its result is read and the next window is taken.
        QTRY_VERIFY(!m_watch->waiting());
        QVERIFY2(helpOverIt, qPrintable(window->objectName()));
        window->close();
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

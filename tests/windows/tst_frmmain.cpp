/*
 * Runs the calculator window FrmMain the way a user does and checks its title, answer box, Ans,
 * keypad, menus, messages and history file. Most tests build a Calculator, which holds a temporary
 * folder, a reporter that records messages and the window; Form_Load() starts it, and
 * loadAndExpand() also opens the keypad, which has to happen before keypad buttons are clicked.
 * For a modal window, a handler is armed on the shared ModalWatch first and the key or click that
 * opens it follows. The settings outlive a single test, so tests that depend on the History
 * window's placement clear its stored geometry first.
 */
#include "dialogtestsupport.h"
#include "engine/enginestate.h"
#include "formulas/formulastore.h"
#include "mainwindowsupport.h"
#include "quorvane/version.h"
#include "settings/historysettings.h"
#include "testsupport.h"
#include "windows/frmabout.h"
#include "windows/frmformula.h"
#include "windows/frmhelp.h"
#include "windows/frmhistory.h"
#include "windows/frmmain.h"

#include "history/historyfile.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

// The three texts the title bar shows: kFinding while start-up looks for the data file, with
// "Failed" added when it cannot be loaded, then kName and kVersion in turn on the timer.
const QString kName = QStringLiteral("Quorvane- Mirabex by Tobrin");
const QString kVersion = QStringLiteral("Version ") + QLatin1String(kQuorvaneVersion) +
                         QStringLiteral(" - Release date: 7/3/2005");
const QString kFinding = QStringLiteral("Finding Quorvane-Formula.dat...");
// Colours of the About label: black with the pointer on the background, blue while a button is
// down on it, teal once the pointer has been over it.
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128);

// Where the last move of the pointer over a window reached it, in the window's coordinates.
// It watches the window's own native window, which sees every move, whichever widget it is
// then dispatched to.
class MoveWatch : public QObject
{
public:
    // windowHandle() is null until the native window exists, so the window must have been shown
    // before a MoveWatch is made for it.
    explicit MoveWatch(QWidget &window) { window.windowHandle()->installEventFilter(this); }

    // Starts outside the window, at a point no test moves to, so the first wait cannot succeed
    // before a move has arrived.
    QPoint last{-1, -1};

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->position().toPoint();
        // False lets the event go on to the window; true would swallow the very moves whose effect
        // is being tested.
        return false;
    }
};

// One calculator window over a data file in a folder of its own, with its messages recorded.
struct Calculator
{
    // Without an argument, messages go to the recorder below. Both the folder, through dataFile(),
    // and the reporter are used to build the window, so they must be declared before it.
    explicit Calculator(engine::Reporter *messages = nullptr)
        : window(dataFile(), messages ? messages : &reporter)
    {}

    // encodeName() turns the Qt string into the bytes the file system uses, from which the
    // standard path is built.
    std::filesystem::path dataFile() const
    {
        return QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString();
    }

    // Ends the program when the name is unknown, so a renamed widget shows up by name and callers
    // need no null check.
    template <typename T> T *child(const QString &name) const
    {
        T *found = window.findChild<T *>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }

    QLineEdit *text1() const { return child<QLineEdit>(QStringLiteral("Text1")); }
    QLineEdit *textans() const { return child<QLineEdit>(QStringLiteral("Textans")); }
    QLabel *labelAbout() const { return child<QLabel>(QStringLiteral("LabelAbout")); }
    QPushButton *cmdExtend() const { return child<QPushButton>(QStringLiteral("CmdExtend")); }
    QMenu *submenu() const { return child<QMenu>(QStringLiteral("submenu")); }
    QAction *formulaAction() const { return child<QAction>(QStringLiteral("PopFormula")); }
    // The index is the id given to the button in its group, not its place on screen. An unknown id
    // gives null, which keysHaveTheirCaptionsTooltipsAndPlaces() checks for.
    QAbstractButton *key(int index) const
    {
        return child<QButtonGroup>(QStringLiteral("CmdButton"))->button(index);
    }
    // Read from the palette, so it tells the colour the label is set to without having to look at
    // painted pixels.
    QColor aboutColour() const { return labelAbout()->palette().color(QPalette::WindowText); }
    std::string ans() { return window.ans(); }

    // The click waits until the window is exposed. CmdExtend is a toggle, so this fits a window
    // that has just been loaded; one more click closes the keypad again.
    void loadAndExpand()
    {
        window.Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(cmdExtend(), Qt::LeftButton);
    }

    // Fields are destroyed from the last to the first, so the window goes while its reporter and
    // the folder with its files still exist.
    QTemporaryDir folder;
    RecordingReporter reporter;
    FrmMain window;
};

// The client heights in pixels the window takes, collapsed and expanded, for the frame the
// window system reports. The outer heights are 1605 and 5900 twips (107 and 393 pixels), title
// bar and frame included. Where no frame is reported (X with no window manager), the designed
// frame of 365 twips stands in for it. The offscreen platform's frame is 4 pixels high: the
// collapsed window then ends above the keys' first row (1320 twips, 88 pixels) before its outer
// height is reached.
struct Heights
{
    // Pixels that the title bar and border add to the client height; the other two fields are the
    // client heights that go with it.
    int frame;
    int collapsed;
    int expanded;
};
// At 15 twips to the pixel the designed frame of 365 is 24 pixels, so 107 - 24 = 83 and 393 - 24 =
// 369. With a frame of 4 the expanded height is 393 - 4 = 389; collapsed would give 103, but the
// keys start at 1320 / 15 = 88, so it stops there.
constexpr Heights kHeights[] = {{0, 83, 369}, {4, 88, 389}};

// Works out the frame as outer height less client height, so the window must already be on screen
// for the figure to be real.
Heights heightsFor(const QWidget &window)
{
    const int frame = window.frameGeometry().height() - window.height();
    for (const Heights &heights : kHeights) {
        if (heights.frame == frame)
            return heights;
    }
    qWarning("no heights given for a frame %d pixels high", frame);
    // Heights of -1 match no window, so an unlisted frame fails the comparison, with the warning
    // above telling which frame it was.
    return {frame, -1, -1};
}

} // namespace

// Each test slot builds its own window and files. Slots ending in _data supply rows to the test of
// the same name, which reads them back with QFETCH by column name.
class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void startUpRunsItsStepsInOrder_data();
    void startUpRunsItsStepsInOrder();
    void startUpLoadsTheStoredFormulas();
    void startUpReportsAStoreProblemAndGoesOn();
    void startUpReadsTheFilesBesideAReadOnlyProgram();
    void windowIsFixedCentredAndNoToolWindow();
    void windowHasItsOwnIconAndPointer();
    void captionsFitTheirPlaces();
    void captionRotatesOnEachTick_data();
    void captionRotatesOnEachTick();
    void captionRotatesOnTheRealTimer();

    void enterAndEqualsShowTheAnswer_data();
    void enterAndEqualsShowTheAnswer();
    void otherKeysGoToTheFormulaBox();
    void ansCarriesToTheNextFormula();
    void failingFormulaEmptiesAnswerAndAns_data();
    void failingFormulaEmptiesAnswerAndAns();
    void engineMessagesOpenARealBoxByDefault();
    void formulaBoxTakesVeryLongFormulas();
    void onlyLongFormulasAreShapedTheCheapWay();
    void answerBoxIsReadOnly();

    void keysHaveTheirCaptionsTooltipsAndPlaces_data();
    void keysHaveTheirCaptionsTooltipsAndPlaces();
    void keysActOnTheFormula_data();
    void keysActOnTheFormula();
    void keysLeaveTheFocusInTheFormulaBox();
    void briefListTogglesTheOuterHeight();

    void popupMenuShowsOnRightRelease_data();
    void popupMenuShowsOnRightRelease();
    void textBoxesLeaveTheirEditMenuOut();
    void textBoxMenuCutsCopiesAndPastes();
    void menuItemsOpenTheirWindowsModally_data();
    void menuItemsOpenTheirWindowsModally();
    void aboutTurnsBlueWhilePressedAndOpensTheAboutBox();
    void aboutColourFollowsThePointer();
    void rightClickOnAboutShowsTheMenu();
    void helpAndAboutTellTheWindowsReporter();

    void upAndDownRecallEarlierFormulas();
    void recallKeepsEditsUntilEnter();
    void historyComesBackNextRun();
    void recallPassesOverFormulasTooLongForTheBox();
    void keysOpenHelpAndHistory_data();
    void keysOpenHelpAndHistory();
    void historyWindowPutsTheFormulaIntoText1();
    void historyWindowStaysBesideTheCalculator();
    void historyWindowMovesWithTheCalculator();
    void historyPicksUpWhatAnotherProgramAppends();
    void historyShowsOnlyWhatTheFileHolds();
    void closingTrimsTheHistoryToItsCap();

private:
    // Runs a handler on the next modal window and then closes it, so that a test is not left
    // standing in a dialog.
    std::unique_ptr<ModalWatch> m_dialogs;
};

void TestFrmMain::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Set explicitly because the setting is stored: a value left by an earlier run would otherwise
    // decide whether the history tests find a file.
    historysettings::setKeepBetweenRuns(true);
    m_dialogs = std::make_unique<ModalWatch>();
}

void TestFrmMain::cleanup()
{
    // An open popup grabs the mouse and keyboard and would take the events of the next test.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QVERIFY(!m_dialogs->waiting());
}

void TestFrmMain::startUpRunsItsStepsInOrder_data()
{
    QTest::addColumn<bool>("folderInstead");
    QTest::addColumn<QStringList>("captions");
    // Both cases go through the same captions. They differ in the message: having no data file is
    // normal and stays silent, while a folder in its place is reported.
    QTest::newRow("no data file") << false << QStringList{kFinding, kFinding + "Failed", kName};
    QTest::newRow("a folder of that name")
        << true << QStringList{kFinding, kFinding + "Failed", kName};
}

void TestFrmMain::startUpRunsItsStepsInOrder()
{
    QFETCH(bool, folderInstead);
    QFETCH(QStringList, captions);
    Calculator calc;
    if (folderInstead)
        QVERIFY(QDir(calc.folder.path()).mkdir(formulas::kDataFileName));
    QCOMPARE(calc.window.windowTitle(), QStringLiteral("Mirabex by Tobrin"));
    // A value that start-up has to overwrite; without it, the check for "0" below could pass on an
    // initial value.
    calc.window.setAns("junk");
    QStringList seen;
    QList<bool> shownWhenSeen;
    // Connected before Form_Load(), so that the passing captions are caught. Visibility is noted
    // with each, because a caption set before the window is shown would never be seen.
    connect(&calc.window, &QWidget::windowTitleChanged, this, [&](const QString &title) {
        seen << title;
        shownWhenSeen << calc.window.isVisible();
    });

    calc.window.Form_Load();

    QCOMPARE(seen, captions);
    QVERIFY(!shownWhenSeen.contains(false));
    QCOMPARE(calc.ans(), std::string("0"));
    // A folder in the file's place cannot be read, and is reported with its reason.
    QCOMPARE(calc.reporter.messages.size(), folderInstead ? 1u : 0u);
    if (folderInstead)
        QVERIFY(QString::fromStdString(calc.reporter.messages[0].text).contains("folder"));
    QCOMPARE(calc.textans()->toolTip(), QStringLiteral("The answer after evaluation will be "
                                                       "shown here. The answer will be stored "
                                                       "in \"Ans\""));
    auto *timer = calc.child<QTimer>(QStringLiteral("Timer"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    // Phase 0 goes with kName at the start; the first tick leads to phase 1 with the same caption,
    // as captionRotatesOnEachTick_data() lists.
    QCOMPARE(calc.window.captionPhase(), 0);
    QCOMPARE(calc.window.height(), heightsFor(calc.window).collapsed);
}

void TestFrmMain::startUpLoadsTheStoredFormulas()
{
    Calculator calc;
    QFile file(QString::fromStdString(calc.dataFile().string()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Slots count from 1 and follow the lines of the file. The blank second line keeps its slot,
    // so 2*y lands in slot 3 and not in 2; slot 4 lies past the end of the file and stays empty.
    file.write("x+1\r\n\r\n2*y\r\n");
    file.close();
    QStringList seen;
    connect(&calc.window, &QWidget::windowTitleChanged, this,
            [&](const QString &title) { seen << title; });

    calc.window.Form_Load();

    // No "Failed" caption comes between the two when the file can be read.
    QCOMPARE(seen, (QStringList{kFinding, kName}));
    const auto &stored = calc.window.formulaStore().FormulaSlots;
    QCOMPARE(stored[1], std::string("x+1"));
    QCOMPARE(stored[2], std::string());
    QCOMPARE(stored[3], std::string("2*y"));
    QCOMPARE(stored[4], std::string());
    QVERIFY(calc.reporter.messages.empty());
}

void TestFrmMain::startUpReportsAStoreProblemAndGoesOn()
{
    Calculator calc;
    QFile file(QString::fromStdString(calc.dataFile().string()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int line = 1; line <= 101; ++line)
        file.write(QByteArray::number(line) + "\r\n");
    file.close();

    calc.window.Form_Load();

    QCOMPARE(calc.reporter.messages.size(), size_t(1));
    QCOMPARE(calc.window.formulaStore().FormulaSlots[100], std::string("100"));
    QCOMPARE(calc.window.windowTitle(), kName);
    QCOMPARE(calc.ans(), std::string("0"));
}

// The program's folder may not be written, so the files go to the user's data folder; what lies
// beside the program is read until then, and the user is told once where saving goes.
void TestFrmMain::startUpReadsTheFilesBesideAReadOnlyProgram()
{
    QTemporaryDir folder;
    const std::filesystem::path program = QFile::encodeName(folder.filePath("bin")).toStdString();
    // This folder is not created here, so the history read from it further down also shows that
    // the window makes the folder when it first has to write.
    const std::filesystem::path own = QFile::encodeName(folder.filePath("data")).toStdString();
    std::filesystem::create_directory(program);
    formulas::testing::writeBytes(program / formulas::kDataFileName, "x*10+y\r\n");
    formulas::testing::writeBytes(program / calculator::kHistoryFileName, "7*7\t49\n");
    RecordingReporter messages;
    // The location pairs the file to write to with the folder to read from as long as that file
    // does not exist.
    FrmMain window(formulas::DataLocation{own / formulas::kDataFileName, program}, &messages);

    window.Form_Load();

    QCOMPARE(window.windowTitle(), kName);
    QCOMPARE(messages.messages.size(), size_t(1));
    const std::string &notice = messages.messages[0].text;
    // The notice must name both paths, where the formulas were read and where they will be saved;
    // the full text is printed if one is absent.
    QVERIFY2(notice.find((program / formulas::kDataFileName).string()) != std::string::npos &&
                 notice.find((own / formulas::kDataFileName).string()) != std::string::npos,
             notice.c_str());
    QVERIFY(messages.messages[0].informationIcon);
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    // The first argument picks the slot and the other two are x and y: slot 1 holds x*10+y, so
    // f(1,2,3) is 2*10+3 = 23. It proves that the formula beside the program was loaded.
    box->setText(QStringLiteral("f(1,2,3)"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Textans"))->text(),
             QStringLiteral("23"));
    // The first Up brings back f(1,2,3), entered just now; the second reaches 7*7, read from the
    // history beside the program.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("7*7"));
    // The new file must hold the old entry as well as the new one: once it exists, it has to carry
    // the whole history.
    QCOMPARE(formulas::testing::readBytes(own / calculator::kHistoryFileName),
             std::string("7*7\t49\nf(1,2,3)\t23\n"));
    // Still the one notice from start-up: evaluating and saving the history add no second one.
    QCOMPARE(messages.messages.size(), size_t(1));
}

void TestFrmMain::windowIsFixedCentredAndNoToolWindow()
{
    Calculator calc;
    calc.window.Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(&calc.window));
    const Qt::WindowFlags flags = calc.window.windowFlags();
    QCOMPARE(calc.window.windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(calc.window.minimumSize(), calc.window.maximumSize());
    QCOMPARE(calc.window.width(), 295);
    // Centred as a window of the collapsed outer height, frame included.
    QRect centred(QPoint(), QSize(295, 107));
    // The expected place is worked out from the designed outer size, 295 by 107 pixels, around the
    // middle of the usable screen. The check below allows 3 pixels in all, since halving odd sizes
    // rounds.
    centred.moveCenter(calc.window.screen()->availableGeometry().center());
    const QPoint topLeft = calc.window.frameGeometry().topLeft();
    QVERIFY2((topLeft - centred.topLeft()).manhattanLength() <= 3,
             qPrintable(QStringLiteral("placed at %1,%2").arg(topLeft.x()).arg(topLeft.y())));
}

// A child widget without a cursor of its own shows that of its parent. The keys and the About
// label therefore need an arrow of their own, or the window's picture would appear over them too.
void TestFrmMain::windowHasItsOwnIconAndPointer()
{
    Calculator calc;
    // pixmap() may return a smaller picture than asked for, so the size is checked along with its
    // having any content.
    QCOMPARE(calc.window.windowIcon().pixmap(16, 16).size(), QSize(16, 16));
    QVERIFY(!calc.window.windowIcon().pixmap(16, 16).toImage().isNull());
    QCOMPARE(calc.window.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(calc.window.cursor().pixmap().size(), QSize(32, 32));
    // The picture belongs to the background only.
    QCOMPARE(calc.key(35)->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(calc.labelAbout()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(calc.text1()->cursor().shape(), Qt::IBeamCursor);
}

void TestFrmMain::captionsFitTheirPlaces()
{
    Calculator calc;
    for (const char *name : {"Label1", "LabelAbout", "Label2"}) {
        auto *label = calc.child<QLabel>(QString::fromLatin1(name));
        QCOMPARE(label->font(), calc.window.font());
        // Measures the text in the label's own font; a caption wider than its label would be cut
        // off. The labels must use the window's font, so a change there cannot pass unnoticed
        // here.
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->width(), name);
    }
    QVERIFY(calc.window.font().pointSizeF() <= QApplication::font().pointSizeF());
    QCOMPARE(calc.window.font().family(), QApplication::font().family());
}

void TestFrmMain::captionRotatesOnEachTick_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("phase");
    // The phase is the number of ticks modulo 4: kName belongs to phase 1 and kVersion to 2, 3 and
    // 0. Nine ticks give 9 mod 4 = 1, so the name is back at 27 s.
    QTest::newRow("3 s") << 1 << kName << 1;
    QTest::newRow("6 s") << 2 << kVersion << 2;
    QTest::newRow("9 s") << 3 << kVersion << 3;
    QTest::newRow("12 s") << 4 << kVersion << 0;
    QTest::newRow("15 s") << 5 << kName << 1;
    QTest::newRow("18 s") << 6 << kVersion << 2;
    QTest::newRow("27 s") << 9 << kName << 1;
}

void TestFrmMain::captionRotatesOnEachTick()
{
    QFETCH(int, ticks);
    QFETCH(QString, caption);
    QFETCH(int, phase);
    Calculator calc;
    calc.window.Form_Load();
    // Ticks are called directly, which spares the test up to 27 seconds. No events are processed
    // between the calls, so the real timer cannot slip in a tick of its own.
    for (int tick = 0; tick < ticks; ++tick)
        calc.window.onTimerTick();
    QCOMPARE(calc.window.windowTitle(), caption);
    QCOMPARE(calc.window.captionPhase(), phase);
}

void TestFrmMain::captionRotatesOnTheRealTimer()
{
    Calculator calc;
    calc.window.Form_Load();
    calc.window.onTimerTick(); // as at 3 s: the name stays
    QCOMPARE(calc.window.windowTitle(), kName);
    // The real timer fires within 3 seconds and brings phase 2, the first with the version; 4000
    // ms leaves a second to spare.
    QTRY_COMPARE_WITH_TIMEOUT(calc.window.windowTitle(), kVersion, 4000);
    QCOMPARE(calc.window.captionPhase(), 2);
}

void TestFrmMain::enterAndEqualsShowTheAnswer_data()
{
    QTest::addColumn<int>("key"); // 0: the "=" key of the keypad
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("answer");
    // Modifiers must make no difference: Return and the keypad's Enter evaluate with Shift, Ctrl
    // or Alt held as well.
    const auto none = Qt::KeyboardModifiers();
    const int ret = Qt::Key_Return;
    const int enter = Qt::Key_Enter;
    QTest::newRow("Return") << ret << none << "2+3"
                            << "5";
    QTest::newRow("Shift+Return") << ret << Qt::KeyboardModifiers(Qt::ShiftModifier) << "sin30+2^3"
                                  << "8.5";
    QTest::newRow("Ctrl+Return") << ret << Qt::KeyboardModifiers(Qt::ControlModifier) << "2+3"
                                 << "5";
    QTest::newRow("Alt+Return") << ret << Qt::KeyboardModifiers(Qt::AltModifier) << "2+3"
                                << "5";
    QTest::newRow("keypad Enter") << enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "2*3"
                                  << "6";
    QTest::newRow("Ctrl+Shift+keypad Enter")
        << enter << (Qt::KeypadModifier | Qt::ControlModifier | Qt::ShiftModifier) << "2+3"
        << "5";
    // Angles are in degrees: sin30 is 0.5 and 2^3 is 8, which gives 8.5.
    QTest::newRow("= key") << 0 << none << "sin30+2^3"
                           << "8.5";
    // Nothing to evaluate is no error: an empty formula, or one of blanks, gives an empty answer
    // and an empty Ans, not 0, and no message.
    QTest::newRow("empty, Return") << ret << none << ""
                                   << "";
    QTest::newRow("empty, = key") << 0 << none << ""
                                  << "";
    QTest::newRow("blanks only") << ret << none << "   "
                                 << "";
}

void TestFrmMain::enterAndEqualsShowTheAnswer()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, formula);
    QFETCH(QString, answer);
    Calculator calc;
    calc.loadAndExpand();
    // Old values in the answer box and in Ans make the empty cases count: the test fails if Enter
    // leaves them standing.
    calc.textans()->setText(QStringLiteral("9"));
    calc.window.setAns("9");
    calc.text1()->setText(formula);

    if (key)
        QTest::keyClick(calc.text1(), Qt::Key(key), modifiers);
    else
        QTest::mouseClick(calc.key(49), Qt::LeftButton);

    QCOMPARE(calc.textans()->text(), answer);
    QCOMPARE(QString::fromStdString(calc.ans()), answer);
    // Evaluating leaves the formula in the box, so the user can go on editing it.
    QCOMPARE(calc.text1()->text(), formula);
    QVERIFY(calc.reporter.messages.empty());
}

void TestFrmMain::otherKeysGoToTheFormulaBox()
{
    Calculator calc;
    calc.window.Form_Load();
    // "12+3" loses its 3 to Backspace and, after Home, its 1 to Delete, which leaves "2+". Neither
    // typing nor editing may evaluate, so the answer stays empty and Ans stays 0.
    QTest::keyClicks(calc.text1(), QStringLiteral("12+3"));
    QTest::keyClick(calc.text1(), Qt::Key_Backspace);
    QTest::keyClick(calc.text1(), Qt::Key_Home);
    QTest::keyClick(calc.text1(), Qt::Key_Delete);
    QCOMPARE(calc.text1()->text(), QStringLiteral("2+"));
    QCOMPARE(calc.textans()->text(), QString());
    QCOMPARE(calc.ans(), std::string("0"));
}

void TestFrmMain::ansCarriesToTheNextFormula()
{
    Calculator calc;
    calc.loadAndExpand();
    // Replaces the formula, presses Return and hands back the answer. The order of the calls below
    // matters, since each one leaves its result in Ans for the next.
    const auto run = [&](const QString &formula) {
        calc.text1()->setText(formula);
        QTest::keyClick(calc.text1(), Qt::Key_Return);
        return calc.textans()->text();
    };
    // Ans is 0 after start-up, so this gives 1. Next come 6, then 6*6 = 36 and 36-1 = 35, the last
    // with a capital A, so the name is not case-sensitive.
    QCOMPARE(run(QStringLiteral("ans+1")), QStringLiteral("1"));
    QCOMPARE(run(QStringLiteral("2*3")), QStringLiteral("6"));
    QCOMPARE(run(QStringLiteral("ans*ans")), QStringLiteral("36"));
    QCOMPARE(run(QStringLiteral("Ans-1")), QStringLiteral("35"));
    QTest::mouseClick(calc.key(32), Qt::LeftButton); // C keeps Ans
    QCOMPARE(run(QStringLiteral("ans+1")), QStringLiteral("36"));
    QTest::mouseClick(calc.key(30), Qt::LeftButton); // AC resets it to 0
    QCOMPARE(run(QStringLiteral("ans+1")), QStringLiteral("1"));
    // An empty formula empties Ans too, and the ans+1 that follows must still give 1.
    QCOMPARE(run(QString()), QString());
    QCOMPARE(run(QStringLiteral("ans+1")), QStringLiteral("1")); // Ans was empty
}

void TestFrmMain::failingFormulaEmptiesAnswerAndAns_data()
{
    QTest::addColumn<QString>("formula");
    // The texts are compared character by character, and the icon separately, because the engine
    // marks most of these messages as information but not the one about log.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("informationIcon");
    QTest::newRow("two numbers") << "5 5"
                                 << "Wrong Format @ 5, must be a symbol before numbers" << true;
    QTest::newRow("number before log")
        << "5log2"
        << "Wrong Format @ \"log\", must be a symbol before log" << false;
    QTest::newRow("brackets") << "(2"
                              << "Wrong Format @ Not the same amount of open / close Brackets"
                              << true;
    QTest::newRow("division by zero in brackets") << "(1/0)+1"
                                                  << "/ 0 Error" << true;
}

void TestFrmMain::failingFormulaEmptiesAnswerAndAns()
{
    QFETCH(QString, formula);
    QFETCH(QString, message);
    QFETCH(bool, informationIcon);
    Calculator calc;
    calc.window.Form_Load();
    // An earlier result that must not survive the failure: left in place, it would look like the
    // answer to the formula that failed.
    calc.textans()->setText(QStringLiteral("4"));
    calc.window.setAns("4");
    calc.text1()->setText(formula);

    QTest::keyClick(calc.text1(), Qt::Key_Return);

    // Exactly one message: a failure deep inside brackets is not reported again on the way out.
    QCOMPARE(calc.reporter.messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(calc.reporter.messages[0].text), message);
    QCOMPARE(calc.reporter.messages[0].informationIcon, informationIcon);
    QCOMPARE(calc.textans()->text(), QString());
    QCOMPARE(calc.ans(), std::string());
    // The faulty formula stays in the box for the user to correct.
    QCOMPARE(calc.text1()->text(), formula);
}

void TestFrmMain::engineMessagesOpenARealBoxByDefault()
{
    QTemporaryDir folder;
    // Built without a reporter, so the window has to use its default, a real message box.
    FrmMain window(QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString());
    window.Form_Load();
    auto *text1 = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    text1->setText(QStringLiteral("(1/0)+1"));
    // Copied out inside the handler, because the box no longer exists when the checks are made.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    m_dialogs->closeNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
    });

    // Returns only after the box has been closed, so the checks below need no waiting.
    QTest::keyClick(text1, Qt::Key_Return);

    QCOMPARE(title, QStringLiteral("Quorvane"));
    QCOMPARE(text, QStringLiteral("/ 0 Error"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Textans"))->text(), QString());
}

void TestFrmMain::formulaBoxTakesVeryLongFormulas()
{
    Calculator calc;
    calc.window.Form_Load();
    // 40001 characters, beyond the 32767 a QLineEdit holds unless its maximum length is raised.
    // Both insert() and setText() cut a longer text off, so the sizes show that both boxes had
    // theirs raised.
    const QString formula = QStringLiteral("1+").repeated(20000) + QStringLiteral("1");
    calc.text1()->insert(formula); // as a paste does
    QCOMPARE(calc.text1()->text().size(), formula.size());
    calc.textans()->setText(formula);
    QCOMPARE(calc.textans()->text().size(), formula.size());
}

// A long formula is shaped without the font's typographic features (each key press would
// otherwise shape all of it twice); shorter ones keep them, however the text came or went, and
// the box follows the window's font either way.
void TestFrmMain::onlyLongFormulasAreShapedTheCheapWay()
{
    Calculator calc;
    calc.window.Form_Load();
    // Keeps the very long entry recorded below in memory and out of the history file.
    calc.window.history().setKeepBetweenRuns(false);
    QLineEdit *box = calc.text1();
    // Reads the style strategy from the box's font, which is how the window switches the costly
    // shaping off.
    const auto cheap = [box] { return box->font().styleStrategy() == QFont::PreferNoShaping; };
    // One character short of the limit: typing one more makes 10000 and must switch, and Backspace
    // must switch back.
    const QString justShort = QStringLiteral("1").repeated(9999);
    // An entry of 10000 characters, recorded directly so that Up can bring it into the box. This
    // covers text that is set by the program and not typed.
    calc.window.history().record(justShort.toStdString() + "1", "x");
    QVERIFY(!cheap());
    box->insert(justShort);
    QVERIFY(!cheap());
    QTest::keyClick(box, Qt::Key_1);
    QVERIFY(cheap());
    QTest::keyClick(box, Qt::Key_Backspace);
    QVERIFY(!cheap());
    box->clear();
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text().size(), justShort.size() + 1);
    QVERIFY(cheap());
    // The font changes while the box is in its cheap mode: it must take on the new family and size
    // although its own font has been altered.
    QFont larger = calc.window.font();
    larger.setPointSizeF(larger.pointSizeF() + 3);
    calc.window.setFont(larger);
    QCOMPARE(box->font().family(), larger.family());
    QCOMPARE(box->font().pointSizeF(), larger.pointSizeF());
    // Down returns to the empty draft, so normal shaping comes back, and the enlarged size must
    // outlast that switch as well.
    QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(box->text().isEmpty());
    QVERIFY(!cheap());
    QCOMPARE(box->font().pointSizeF(), larger.pointSizeF());
}

void TestFrmMain::answerBoxIsReadOnly()
{
    Calculator calc;
    calc.window.Form_Load();
    calc.textans()->setText(QStringLiteral("8.5"));
    QTest::keyClicks(calc.textans(), QStringLiteral("12"));
    QTest::keyClick(calc.textans(), Qt::Key_Backspace);
    QCOMPARE(calc.textans()->text(), QStringLiteral("8.5"));
    // Read-only still allows selecting, which copying the answer depends on.
    calc.textans()->selectAll();
    QCOMPARE(calc.textans()->selectedText(), QStringLiteral("8.5"));
}

void TestFrmMain::keysHaveTheirCaptionsTooltipsAndPlaces_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QRect>("place");
    const QString notYet = QStringLiteral("Not functional in this version");
    // Sizes are in twips, 15 to the pixel: a small key is 41 by 17 pixels and a big one 49 by 33.
    const auto small = [](int left, int top) { return twipsRect(left, top, 615, 255); };
    const auto big = [](int left, int top) { return twipsRect(left, top, 735, 495); };
    // The index is part of the row name because many keys share an empty caption, which alone
    // would not tell the rows apart.
    const auto row = [](int index, const QString &caption, const QString &tooltip, QRect place) {
        QTest::addRow("%d %s", index, qPrintable(caption)) << index << caption << tooltip << place;
    };
    // The index does not follow reading order: 0 to 5 run from left to right along the top row,
    // then 6 to 11 from right to left along the second.
    row(0, "Shift", notYet, small(120, 1320));
    row(1, "Kin", notYet, small(840, 1320));
    row(2, "nCr", "nCr", small(1560, 1320));
    // Keys without a caption still exist, have a place and can be pressed; they have no tooltip
    // either.
    row(3, "", "", small(2280, 1320));
    row(4, "", "", small(3000, 1320));
    row(5, "", "", small(3720, 1320));
    row(6, "", "", small(3720, 1680));
    row(7, "", "", small(3000, 1680));
    row(8, "", "", small(2280, 1680));
    row(9, "", "", small(1560, 1680));
    row(10, "Kout", notYet, small(840, 1680));
    row(11, "X!", "factorial", small(120, 1680));
    row(12, "", "", small(3720, 2040));
    row(13, "", "", small(3000, 2040));
    row(14, "log", "Log!", small(2280, 2040));
    row(15, "X^2", "Sqr", small(1560, 2040));
    row(16, "Sqrt", "Square root", small(840, 2040));
    row(17, "1/X", "1/X", small(120, 2040));
    row(18, "tan", "Tan N", small(3720, 2400));
    row(19, "cos", "Cos N", small(3000, 2400));
    row(20, "sin", "Sin N", small(2280, 2400));
    row(21, "", "", small(1560, 2400));
    row(22, "", "", small(840, 2400));
    row(23, "", "", small(120, 2400));
    row(24, "Ans", "Ans Constant : replace the previous answer of the previous formula",
        small(3720, 2760));
    row(25, "", "", small(3000, 2760));
    row(26, ")", ") close blanket", small(2280, 2760));
    row(27, "(", "( open blanket", small(1560, 2760));
    row(28, "", "", small(840, 2760));
    row(29, "+/-", "+? -?", small(120, 2760));
    // From here on the keys are big ones. Their ids again follow no simple order, so the digits
    // have to be looked up here: 7 is key 35, 0 is key 46 and "=" is key 49.
    row(30, "AC", "Clear the formula, as well as the Ans constant", big(3600, 3120));
    row(31, "/", "/ operator", big(3600, 3720));
    row(32, "C", "Clear the current formula, but doesn't clear the Ans", big(2735, 3120));
    row(33, "9", "9", big(1850, 3120));
    row(34, "8", "8", big(1005, 3120));
    row(35, "7", "7", big(120, 3120));
    row(36, "4", "4", big(120, 3720));
    row(37, "5", "5", big(1005, 3720));
    row(38, "6", "6", big(1845, 3720));
    row(39, "*", "* operator", big(2730, 3720));
    row(40, "-", "- operator", big(3600, 4320));
    row(41, "1", "1", big(120, 4320));
    row(42, "2", "2", big(1005, 4320));
    row(43, "3", "3", big(1845, 4320));
    row(44, "+", "+ operator", big(2730, 4320));
    row(45, "", "", big(3600, 4920));
    row(46, "0", "0", big(120, 4920));
    row(47, ".", ". dot", big(1005, 4920));
    row(48, "PI", "PI constant", big(1845, 4920));
    row(49, "=", "Quorvane button", big(2730, 4920));
}

void TestFrmMain::keysHaveTheirCaptionsTooltipsAndPlaces()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QRect, place);
    Calculator calc;
    QAbstractButton *key = calc.key(index);
    QVERIFY(key);
    QCOMPARE(key->text(), caption);
    QCOMPARE(key->toolTip(), tooltip);
    QCOMPARE(key->geometry(), place);
    // Geometry is relative to the parent, so the places in the table hold only for keys that sit
    // directly on the window.
    QCOMPARE(key->parentWidget(), &calc.window);
}

void TestFrmMain::keysActOnTheFormula_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("ans");
    const QString start = QStringLiteral("2+3");
    const QString unchanged = QStringLiteral("7");
    // Each row starts from "2+3" with Ans at "7". A key leaves Ans alone unless its row says
    // otherwise.
    const auto row = [&](int index, const QString &after, const QString &ans = "7") {
        QTest::addRow("key %d", index) << QList<int>{index} << start << after << ans;
    };
    // The keys without a caption, together with Shift, Kin and Kout, must leave formula and Ans as
    // they are.
    for (int index : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 21, 22, 23, 25, 28, 45})
        row(index, start);
    row(2, "2+3C");
    row(11, "2+3!");
    // Function names go in front of the whole formula without brackets, whereas keys 16, 17 and 29
    // wrap it in brackets. The others add their text at the end.
    row(14, "log 2+3");
    row(15, "2+3^2");
    row(16, "sqrt(2+3)");
    row(17, "1/(2+3)");
    row(18, "Tan 2+3");
    row(19, "Cos 2+3");
    row(20, "Sin 2+3");
    row(24, "2+3Ans");
    row(26, "2+3)");
    row(27, "2+3(");
    row(29, "-(2+3)");
    // AC is the one key here that changes Ans, to 0; C, key 32, empties the formula and keeps Ans.
    row(30, "", "0");
    row(31, "2+3/");
    row(32, "");
    // Parallel arrays: the key at one position types the digit at the same position in the second.
    const int digits[] = {33, 34, 35, 36, 37, 38, 41, 42, 43, 46};
    const char *digitText[] = {"9", "8", "7", "4", "5", "6", "1", "2", "3", "0"};
    for (int i = 0; i < 10; ++i)
        row(digits[i], start + digitText[i]);
    row(39, "2+3*");
    row(40, "2+3-");
    row(44, "2+3+");
    row(47, "2+3.");
    row(48, "2+3PI");
    QTest::newRow("sin before 30") << QList<int>{20} << "30"
                                   << "Sin 30" << unchanged;
    // Key 14 puts "log " into the empty box, and keys 41, 46 and 46 add 1, 0 and 0 behind it.
    QTest::newRow("log 100") << QList<int>{14, 41, 46, 46} << ""
                             << "log 100" << unchanged;
    QTest::newRow("Sqrt of nothing") << QList<int>{16} << ""
                                     << "sqrt()" << unchanged;
    // 3, nCr and 4 in turn: the middle key types just a C.
    QTest::newRow("nCr") << QList<int>{43, 2, 36} << ""
                         << "3C4" << unchanged;
}

void TestFrmMain::keysActOnTheFormula()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, ans);
    Calculator calc;
    calc.loadAndExpand();
    calc.window.setAns("7");
    calc.text1()->setText(before);
    // The cursor is put at the start, yet the results have the added text at the end: the keys
    // work on the whole formula and not at the cursor.
    calc.text1()->setCursorPosition(0);

    for (int index : keys)
        QTest::mouseClick(calc.key(index), Qt::LeftButton);

    QCOMPARE(calc.text1()->text(), after);
    QCOMPARE(QString::fromStdString(calc.ans()), ans);
    // After wrapping the formula, the cursor must stand behind the closing bracket, so that typing
    // carries on there.
    if (keys.last() == 16 || keys.last() == 17)
        QCOMPARE(calc.text1()->cursorPosition(), after.size());
    // These keys only edit; nothing may be evaluated or reported until "=" or Enter.
    QCOMPARE(calc.textans()->text(), QString());
    QVERIFY(calc.reporter.messages.empty());
}

void TestFrmMain::keysLeaveTheFocusInTheFormulaBox()
{
    Calculator calc;
    calc.loadAndExpand();
    // Qt reports a focus widget only for an active window, so the window is activated before the
    // focus is set and checked.
    QApplication::setActiveWindow(&calc.window);
    QVERIFY(QTest::qWaitForWindowActive(&calc.window));
    calc.text1()->setFocus();
    QTest::mouseClick(calc.key(35), Qt::LeftButton);
    QTest::mouseClick(calc.key(16), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), calc.text1());
    // Typed into whatever has the focus, so this also shows that the text arrives behind "sqrt(7)"
    // with no click into the box in between.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+1"));
    QCOMPARE(calc.text1()->text(), QStringLiteral("sqrt(7)+1"));
}

void TestFrmMain::briefListTogglesTheOuterHeight()
{
    Calculator calc;
    calc.window.Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(&calc.window));
    // The flag is 0 for closed and -1 for open, not 1, so it must not be compared with 1.
    QCOMPARE(calc.window.briefListOpen(), int16_t(0));
    QCOMPARE(calc.window.height(), heightsFor(calc.window).collapsed);
    QVERIFY(!calc.window.rect().intersects(calc.key(0)->geometry())); // not even its top

    // The first click opens the keypad and the second closes it. The last key, 49, must then lie
    // wholly inside the window, just as the first, key 0, lay wholly outside it before.
    QTest::mouseClick(calc.cmdExtend(), Qt::LeftButton);
    QCOMPARE(calc.window.briefListOpen(), int16_t(-1));
    QCOMPARE(calc.window.outerHeightTwips(), 5900);
    QCOMPARE(calc.window.height(), heightsFor(calc.window).expanded);
    QVERIFY(calc.window.rect().contains(calc.key(49)->geometry()));

    QTest::mouseClick(calc.cmdExtend(), Qt::LeftButton);
    QCOMPARE(calc.window.briefListOpen(), int16_t(0));
    QCOMPARE(calc.window.outerHeightTwips(), 1605);
    QCOMPARE(calc.window.height(), heightsFor(calc.window).collapsed);
    QCOMPARE(calc.window.width(), 295);

    // Opened near the foot of the screen (as a window scaled up and centred is), the window
    // moves up for its whole keypad to show, and no further.
    const QRect room = calc.window.screen()->availableGeometry();
    // 200 pixels above the foot of the screen leave room for the collapsed window but not for the
    // expanded one, 393 pixels high with its frame.
    calc.window.move(40, room.bottom() - 200);
    QTRY_COMPARE(calc.window.frameGeometry().top(), room.bottom() - 200);
    QTest::mouseClick(calc.cmdExtend(), Qt::LeftButton);
    QTRY_VERIFY(calc.window.frameGeometry().bottom() <= room.bottom());
    // The foot of the window may end at most 2 pixels above that of the screen, so it moves no
    // further than it has to; the left edge must not move at all.
    QVERIFY(calc.window.frameGeometry().bottom() >= room.bottom() - 2);
    QCOMPARE(calc.window.frameGeometry().left(), 40);
}

void TestFrmMain::popupMenuShowsOnRightRelease_data()
{
    QTest::addColumn<QString>("control"); // empty: the window's background
    QTest::addColumn<QPoint>("where");    // within the control; null: its centre
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("shown");
    const auto right = Qt::RightButton;
    QTest::newRow("background") << "" << QPoint(150, 45) << right << true;
    QTest::newRow("Label1") << "Label1" << QPoint() << right << true;
    QTest::newRow("Label2") << "Label2" << QPoint() << right << true;
    QTest::newRow("LabelAbout") << "LabelAbout" << QPoint() << right << true;
    QTest::newRow("Text1") << "Text1" << QPoint(5, 5) << right << true;
    QTest::newRow("Textans") << "Textans" << QPoint() << right << true;
    // Buttons, blank ones included, do not show the menu, unlike labels, text boxes and the
    // background.
    QTest::newRow("Brief List") << "CmdExtend" << QPoint() << right << false;
    QTest::newRow("key =") << "CmdButton(49)" << QPoint() << right << false;
    QTest::newRow("blank key") << "CmdButton(3)" << QPoint() << right << false;
    // The other mouse buttons must leave the menu closed, even in places where the right one opens
    // it.
    QTest::newRow("left on background") << "" << QPoint(150, 45) << Qt::LeftButton << false;
    QTest::newRow("left on Text1") << "Text1" << QPoint() << Qt::LeftButton << false;
    QTest::newRow("middle on Label1") << "Label1" << QPoint() << Qt::MiddleButton << false;
}

void TestFrmMain::popupMenuShowsOnRightRelease()
{
    QFETCH(QString, control);
    QFETCH(QPoint, where);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, shown);
    Calculator calc;
    calc.loadAndExpand();
    QWidget *target = control.isEmpty() ? &calc.window : calc.child<QWidget>(control);
    const QPoint local = where.isNull() ? target->rect().center() : where;

    // Only the release is sent, with no press before it, since the release alone is what opens the
    // menu.
    QTest::mouseRelease(target, button, {}, local);

    QMenu *menu = calc.submenu();
    QCOMPARE(menu->isVisible(), shown);
    if (!shown) {
        // Not just this menu: no other popup may have opened in its place.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        return;
    }
    QCOMPARE(QApplication::activePopupWidget(), menu);
    // The menu opens at the pointer, so the point inside the control is turned into screen
    // coordinates for the comparison.
    QCOMPARE(menu->pos(), target->mapToGlobal(local));
    // Over a text box the editing items follow, below a separator.
    QCOMPARE(menu->actions().size(), control.startsWith(QStringLiteral("Text")) ? 8 : 3);
    // The first three items are the same wherever the menu opens; over a text box, a separator and
    // four editing items make up the count of 8.
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Help"));
    QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Formula"));
    QCOMPARE(menu->actions()[2]->text(), QStringLiteral("History"));
    QCOMPARE(menu->actions()[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(menu->actions()[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
}

void TestFrmMain::textBoxesLeaveTheirEditMenuOut()
{
    Calculator calc;
    calc.window.Form_Load();
    for (QLineEdit *box : {calc.text1(), calc.textans()}) {
        const QPoint centre = box->rect().center();
        // Left to itself, QLineEdit answers this event with an edit menu of its own, which would
        // appear besides the window's menu. sendEvent() delivers it at once, so the check needs no
        // waiting.
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre, box->mapToGlobal(centre));
        QCoreApplication::sendEvent(box, &request);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }
}

// The editing items below the window's own, for a user with a mouse alone; Paste takes the
// first line, with the typeset minus made the calculator's, as Ctrl+V does.
void TestFrmMain::textBoxMenuCutsCopiesAndPastes()
{
    Calculator calc;
    calc.window.Form_Load();
    QMenu *menu = calc.submenu();
    // Pops the menu up over box and chooses item: false, with the menu closed, when the item
    // is greyed out.
    const auto choose = [&](QLineEdit *box, const QString &item) {
        // The menu is opened afresh for each choice, because the editing items act on the box
        // under the pointer and are enabled to suit it.
        QTest::mouseRelease(box, Qt::RightButton, {}, QPoint(5, 5));
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }))
            return false;
        QAction *action = nullptr;
        for (QAction *candidate : menu->actions()) {
            // Items are found by object name, which does not change with their captions.
            if (candidate->objectName() == item)
                action = candidate;
        }
        // An item that is not in the menu counts as one that is greyed out.
        const bool enabled = action && action->isEnabled();
        if (enabled) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        // Waits for the menu to close, so that the next call starts without one; the item has also
        // taken effect by then.
        return QTest::qWaitFor([&] { return !menu->isVisible(); }) && enabled;
    };
    // The empty string is the separator, which has no text.
    const QStringList items{"Help", "Formula", "History", "", "Cut", "Copy", "Paste", "Select All"};
    QTest::mouseRelease(calc.text1(), Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(menu->isVisible());
    QStringList shown;
    for (const QAction *action : menu->actions())
        shown << action->text();
    QCOMPARE(shown, items);
    QTest::keyClick(menu, Qt::Key_Escape);

    // The text holds the typeset minus U+2212 and a line break; the box must end up with "2-3",
    // with the plain minus and without the second line.
    QGuiApplication::clipboard()->setText(QStringLiteral("2\u22123\nsecond line"));
    QVERIFY(choose(calc.text1(), QStringLiteral("PopPaste")));
    QCOMPARE(calc.text1()->text(), QStringLiteral("2-3"));
    // Cut works on the selection, so everything is selected first. The clipboard then holds "2-3",
    // no longer the text pasted from.
    QVERIFY(choose(calc.text1(), QStringLiteral("PopSelectAll")));
    QVERIFY(choose(calc.text1(), QStringLiteral("PopCut")));
    QCOMPARE(calc.text1()->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2-3"));
    calc.textans()->setText(QStringLiteral("5"));
    // Select All and Copy must work in the answer box too; its 5 then replaces the "2-3" that Cut
    // left on the clipboard.
    QVERIFY(choose(calc.textans(), QStringLiteral("PopSelectAll")));
    QVERIFY(!choose(calc.textans(), QStringLiteral("PopCut"))); // the answer box is read-only
    QVERIFY(!choose(calc.textans(), QStringLiteral("PopPaste")));
    QVERIFY(choose(calc.textans(), QStringLiteral("PopCopy")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
    QCOMPARE(calc.formulaAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

void TestFrmMain::menuItemsOpenTheirWindowsModally_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("windowClass");
    // The number of presses of Down: the first highlights Help, the second Formula. History is not
    // listed because its window is not modal, so the handler would wait in vain.
    QTest::newRow("Help") << 1 << "FrmHelp";
    QTest::newRow("Formula") << 2 << "FrmFormula";
}

void TestFrmMain::menuItemsOpenTheirWindowsModally()
{
    QFETCH(int, downs);
    QFETCH(QString, windowClass);
    Calculator calc;
    calc.window.Form_Load();
    QTest::mouseRelease(&calc.window, Qt::RightButton, {}, QPoint(150, 45));
    QMenu *menu = calc.submenu();
    QTRY_VERIFY(menu->isVisible());
    QString opened;
    QWidget *owner = nullptr;
    // Class name and parent are noted while the window is open; neither can be asked for once it
    // is gone.
    m_dialogs->closeNext([&](QWidget *modal) {
        opened = QString::fromUtf8(modal->metaObject()->className());
        owner = modal->parentWidget();
    });

    for (int i = 0; i < downs; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);

    QTRY_VERIFY(!m_dialogs->waiting());
    QCOMPARE(opened, windowClass);
    // Having the calculator as its parent ties the dialog to it, so that it stays in front of it.
    QCOMPARE(owner, &calc.window);
}

void TestFrmMain::aboutTurnsBlueWhilePressedAndOpensTheAboutBox()
{
    Calculator calc;
    calc.window.Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(&calc.window));
    // Label1 gives the platform's own text colour, so the starting colour is not fixed to black.
    const QColor platformDefault =
        calc.child<QLabel>("Label1")->palette().color(QPalette::WindowText);
    QCOMPARE(calc.aboutColour(), platformDefault);
    QLabel *about = calc.labelAbout();

    QTest::mousePress(about, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(calc.aboutColour(), kBlue);
    // A move over the label would normally turn it teal; with the button held it must remain blue.
    QTest::mouseMove(about, QPoint(10, 8)); // the left button is still held
    QCOMPARE(calc.aboutColour(), kBlue);
    QString opened;
    QColor whileOpen;
    // Notes the colour during the dialog, which tells apart a label that turns teal on release
    // from one that does so after the dialog has closed.
    m_dialogs->closeNext([&](QWidget *modal) {
        opened = QString::fromUtf8(modal->metaObject()->className());
        whileOpen = calc.aboutColour();
    });
    // Comes back after the dialog has been closed, so the colour read below is the final one.
    QTest::mouseRelease(about, Qt::LeftButton, {}, QPoint(10, 8));

    QCOMPARE(opened, QStringLiteral("FrmAbout"));
    QCOMPARE(whileOpen, kBlue); // it turns teal once the box is closed
    QCOMPARE(calc.aboutColour(), kTeal);
}

void TestFrmMain::aboutColourFollowsThePointer()
{
    Calculator calc;
    calc.loadAndExpand();
    QLabel *about = calc.labelAbout();
    // The pointer's moves reach the window later (under X from the server): each is waited
    // for until the window has seen it, whichever widget under it takes it, if any.
    MoveWatch seen(calc.window);
    // Moves the pointer to a point in widget, its centre by default, and waits until the window
    // has seen the move at the same point in its own coordinates.
    const auto moveOver = [&](QWidget *widget, QPoint where = QPoint()) {
        where = where.isNull() ? widget->rect().center() : where;
        QTest::mouseMove(widget, where);
        QTRY_COMPARE(seen.last, widget->mapTo(&calc.window, where));
    };
    // Starts from a known state: a move over the background sets black, so the teal that follows
    // is due to the label.
    moveOver(&calc.window, QPoint(150, 45));
    QTRY_COMPARE(calc.aboutColour(), kBlack);
    moveOver(about);
    QTRY_COMPARE(calc.aboutColour(), kTeal);
    moveOver(about, QPoint(3, 3));
    QCOMPARE(calc.aboutColour(), kTeal); // and not black from the window behind it
    // Labels, keys and the answer box do not reset the colour: after leaving the label for one of
    // them it stays teal.
    for (QWidget *other :
         {calc.child<QWidget>("Label1"), static_cast<QWidget *>(calc.key(35)),
          static_cast<QWidget *>(calc.cmdExtend()), static_cast<QWidget *>(calc.textans())}) {
        moveOver(other);
        QCOMPARE(calc.aboutColour(), kTeal);
    }
    moveOver(&calc.window, QPoint(150, 45));
    QTRY_COMPARE(calc.aboutColour(), kBlack);
    moveOver(about);
    QTRY_COMPARE(calc.aboutColour(), kTeal);
    // The formula box does reset it, unlike the answer box just above.
    moveOver(calc.text1());
    QTRY_COMPARE(calc.aboutColour(), kBlack);
}

void TestFrmMain::rightClickOnAboutShowsTheMenu()
{
    Calculator calc;
    calc.window.Form_Load();
    QLabel *about = calc.labelAbout();
    // The right button turns the label blue and teal just like the left one, but brings up the
    // menu, and no About box may open.
    QTest::mousePress(about, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(calc.aboutColour(), kBlue);
    QTest::mouseRelease(about, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(calc.aboutColour(), kTeal);
    QCOMPARE(QApplication::activePopupWidget(), calc.submenu());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Enters each formula as Enter in the formula box does.
void enterAll(Calculator &calc, const QStringList &formulas)
{
    for (const QString &formula : formulas) {
        // setText() replaces whatever is in the box, so each formula is entered by itself. Return
        // both evaluates and records it.
        calc.text1()->setText(formula);
        QTest::keyClick(calc.text1(), Qt::Key_Return);
    }
}

void TestFrmMain::upAndDownRecallEarlierFormulas()
{
    Calculator calc;
    calc.loadAndExpand();
    // The repeated 2*3 makes one entry and the empty formula none, so with the 4 below there are
    // three to recall.
    enterAll(calc, {"1+1", "2*3", "2*3", ""});
    calc.text1()->setText(QStringLiteral("4"));
    QTest::mouseClick(calc.key(49), Qt::LeftButton); // "=" is kept like Enter
    calc.text1()->setText(QStringLiteral("half typed"));
    // A cursor in the middle of the draft: after each step it must stand at the end of the text,
    // the draft's included.
    calc.text1()->setCursorPosition(2);
    QLineEdit *box = calc.text1();
    // The fourth Up stays at the oldest entry. Two presses of Down lead back to 4, the third to
    // the draft, and the last one stays there.
    const QStringList expected{"4", "2*3", "1+1", "1+1", "2*3", "4", "half typed", "half typed"};
    const QList<Qt::Key> keys{Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Up,
                              Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down};
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(box, keys[i]);
        QCOMPARE(box->text(), expected[i]);
        QCOMPARE(box->cursorPosition(), int(box->text().size()));
    }
    // Recalling does not evaluate: the answer is still that of the 4 entered before.
    QCOMPARE(calc.textans()->text(), QStringLiteral("4"));
    // From the draft, two presses of Up go past 4 to 2*3, which Enter then evaluates to 6.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Return); // Enter works on what the box shows
    QCOMPARE(calc.textans()->text(), QStringLiteral("6"));
    QCOMPARE(calc.ans(), std::string("6"));
}

// As in a shell: a recalled formula the user changed stays changed while Up and Down move on,
// the draft waits below the newest, and Enter takes the formula as typed and brings the
// entries back as they were.
void TestFrmMain::recallKeepsEditsUntilEnter()
{
    Calculator calc;
    calc.loadAndExpand();
    enterAll(calc, {"1+1", "2+2"});
    QLineEdit *box = calc.text1();
    box->setText(QStringLiteral("draft"));
    // Presses one key and returns what the box shows, so that each step reads as key and result.
    const auto press = [box](Qt::Key key) {
        QTest::keyClick(box, key);
        return box->text();
    };
    QCOMPARE(press(Qt::Key_Up), QStringLiteral("2+2"));
    // Backspace leaves "2+" and key 35 adds a 7, so the edited entry is "2+7". The test keeps
    // whatever the box shows and requires only that it differs from the entry.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::mouseClick(calc.key(35), Qt::LeftButton); // a key edits it too
    const QString edited = box->text();
    QVERIFY(edited != QStringLiteral("2+2"));
    QCOMPARE(press(Qt::Key_Up), QStringLiteral("1+1"));
    QCOMPARE(press(Qt::Key_Down), edited);
    QCOMPARE(press(Qt::Key_Down), QStringLiteral("draft"));
    QCOMPARE(press(Qt::Key_Up), edited);
    // Typed over the edited entry, so Enter takes 2+5 = 7 as a new one. After that, the older
    // entry must read "2+2" again, without the edit.
    box->setText(QStringLiteral("2+5"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(calc.textans()->text(), QStringLiteral("7"));
    QCOMPARE(press(Qt::Key_Up), QStringLiteral("2+5"));
    QCOMPARE(press(Qt::Key_Up), QStringLiteral("2+2"));
    QCOMPARE(press(Qt::Key_Up), QStringLiteral("1+1"));
}

void TestFrmMain::historyComesBackNextRun()
{
    QTemporaryDir folder;
    const std::filesystem::path dataFile =
        QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString();
    RecordingReporter messages;
    {
        // The inner block destroys the first window before the second is made, so the formulas can
        // reach the second one only through the file.
        FrmMain first(dataFile, &messages);
        first.Form_Load();
        auto *box = first.findChild<QLineEdit *>(QStringLiteral("Text1"));
        for (const char *formula : {"1+1", "2+2", "3+3"}) {
            box->setText(QString::fromLatin1(formula));
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
    QVERIFY(QFile::exists(folder.filePath(QString::fromLatin1(calculator::kHistoryFileName))));
    FrmMain second(dataFile, &messages);
    second.Form_Load();
    auto *box = second.findChild<QLineEdit *>(QStringLiteral("Text1"));
    // Up runs from the newest entry to the oldest, the reverse of the order in which they were
    // entered.
    for (const char *formula : {"3+3", "2+2", "1+1"}) {
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QString::fromLatin1(formula));
    }
    QVERIFY(messages.messages.empty());
}

// Another program's history file may hold a formula of megabytes: Up passes over it rather
// than hold the window up, and an entered formula that long is not kept, said once.
void TestFrmMain::recallPassesOverFormulasTooLongForTheBox()
{
    QTemporaryDir folder;
    // One character more than an entry may have to be offered by Up.
    const std::string tooLong(calculator::History::kMaxFormulaLength + 1, '1');
    QFile file(folder.filePath(QString::fromLatin1(calculator::kHistoryFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The long entry comes last and is therefore the newest; Up must skip it and go to 1+1, and
    // Down must go from there straight back to the draft.
    file.write(QByteArray("1+1\t2\n") + QByteArray::fromStdString(tooLong) + "\t\n");
    file.close();
    RecordingReporter messages;
    FrmMain window(QFile::encodeName(folder.filePath(formulas::kDataFileName)).toStdString(),
                   &messages);
    window.Form_Load();
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    box->setText(QStringLiteral("draft"));
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("1+1"));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->text(), QStringLiteral("draft"));
    QVERIFY(messages.messages.empty());
    // Entered twice, because the notice about the history is due only the first time.
    for (int i = 0; i < 2; ++i) {
        box->setText(QString::fromStdString(tooLong + "+2"));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Counts just the messages that mention the history, since evaluating so long a formula may
    // bring messages of its own.
    const auto aboutHistory = std::count_if(messages.messages.begin(), messages.messages.end(),
                                            [](const RecordingReporter::Message &m) {
                                                return m.text.find("history") != std::string::npos;
                                            });
    QCOMPARE(aboutHistory, 1);
    // Still the two entries from the file: passing over the long one does not remove it, and the
    // formulas entered here were not added.
    QCOMPARE(window.history().history().size(), std::size_t(2));
}

// The help window's lookup and the about box's link tell the reporter the window was given,
// as the engine does: a window's messages all go one way.
void TestFrmMain::helpAndAboutTellTheWindowsReporter()
{
    Calculator calc;
    calc.loadAndExpand();
    QVERIFY(QTest::qWaitForWindowActive(&calc.window));
    // Looks up a code inside the help window; the handler runs while that window is open, and the
    // text it causes is checked at the end.
    m_dialogs->closeNext([&](QWidget *help) {
        auto *entry = help->findChild<QLineEdit *>(QStringLiteral("TxtErrorCode"));
        entry->setText(QStringLiteral("3"));
        QTest::keyClick(entry, Qt::Key_Return);
    });
    QTest::keySequence(calc.text1(), QKeySequence(Qt::Key_F1));
    QTRY_VERIFY(!m_dialogs->waiting());

    // With no browser to be found, the maker's page cannot be opened.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // An empty PATH keeps the system from finding a program to open the link with. Both variables
    // are put back before any further wait, as they apply to the whole process.
    qputenv("PATH", "");
    qunsetenv("BROWSER");
    m_dialogs->closeNext([&](QWidget *about) {
        QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("LabelContect")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(calc.labelAbout(), Qt::LeftButton);
    qputenv("PATH", path);
    // qgetenv() gives a null array for a variable that is not set, so one that did not exist
    // before is not created as empty.
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    QTRY_VERIFY(!m_dialogs->waiting());

    const auto &messages = calc.reporter.messages;
    // One message from each window, in the order they were opened: the recorder got both, and
    // neither opened a box of its own.
    QCOMPARE(messages.size(), size_t(2));
    QCOMPARE(messages[0], (RecordingReporter::Message{"ErrorCode #3 LOG, negative number", false}));
    QVERIFY2(messages[1].text.ends_with(" could not be opened."), messages[1].text.c_str());
    QVERIFY(messages[1].informationIcon);
}

void TestFrmMain::keysOpenHelpAndHistory_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("windowClass");
    // Only keys that open a modal window are listed. Ctrl+H is tested with the History window
    // below, which is not modal.
    QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << "FrmHelp";
    QTest::newRow("Ctrl+E") << QKeySequence(Qt::CTRL | Qt::Key_E) << "FrmFormula";
}

void TestFrmMain::keysOpenHelpAndHistory()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, windowClass);
    Calculator calc;
    calc.loadAndExpand();
    // Also run under a bare X server, where no window manager activates the window.
    QVERIFY(QTest::qWaitForWindowExposed(&calc.window));
    // Shortcuts work only in an active window, so the calculator asks for activation itself.
    calc.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calc.window));
    calc.text1()->setText(QStringLiteral("12"));
    QString opened;
    m_dialogs->closeNext(
        [&](QWidget *modal) { opened = QString::fromUtf8(modal->metaObject()->className()); });
    // Sent to the formula box, where the user's focus is: the shortcut must work from there and
    // leave the "12" alone.
    QTest::keySequence(calc.text1(), keys);
    QTRY_VERIFY(!m_dialogs->waiting());
    QCOMPARE(opened, windowClass);
    QCOMPARE(calc.text1()->text(), QStringLiteral("12")); // Ctrl+H is no backspace here
}

FrmHistory *historyWindowOf(const FrmMain &window)
{
    // Looks among direct children only. The result is null until the window has been made; once
    // made, it is found even while hidden, so callers check isVisible() too.
    return window.findChild<FrmHistory *>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList listedFormulas(const FrmHistory &history)
{
    // Lists the rows whether or not the filter hides them, which suits tests that leave the filter
    // empty.
    const auto *list = history.findChild<QTreeWidget *>(QStringLiteral("LstHistory"));
    QStringList formulas;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        formulas << list->topLevelItem(row)->text(0);
    return formulas;
}

void TestFrmMain::historyWindowPutsTheFormulaIntoText1()
{
    Calculator calc;
    calc.loadAndExpand();
    QVERIFY(QTest::qWaitForWindowActive(&calc.window));
    enterAll(calc, {"2+3", "sqrt(16)", "sin 30"});
    // A draft that the chosen formula has to replace, not be added to.
    calc.text1()->setText(QStringLiteral("draft"));
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    FrmHistory *history = historyWindowOf(calc.window);
    QVERIFY(history && history->isVisible());
    auto *filter = history->findChild<QLineEdit *>(QStringLiteral("TxtFilter"));
    QTest::keyClicks(filter, QStringLiteral("sq"));
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(calc.text1()->text(), QStringLiteral("sqrt(16)"));
    // "sqrt(16)" has 8 characters, so the cursor stands behind the last one.
    QCOMPARE(calc.text1()->cursorPosition(), 8);
    QVERIFY(history->isVisible()); // it stays beside the calculator
    // The focus must return to the formula box by itself. This is waited for because the switch
    // between two windows goes through the window system.
    QTRY_COMPARE(QApplication::focusWidget(), calc.text1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(calc.textans()->text(), QStringLiteral("4"));
    // Entering an older formula again makes it the newest row.
    QTRY_COMPARE(listedFormulas(*history).back(), QStringLiteral("sqrt(16)"));
}

// Placed beside the calculator, the History window goes where the calculator goes; put
// elsewhere by the user, it stays there.
void TestFrmMain::historyWindowMovesWithTheCalculator()
{
    // A stored geometry would be used in place of the spot beside the calculator, on which this
    // test depends.
    historysettings::setWindowGeometry({}); // as at the first opening
    Calculator calc;
    calc.loadAndExpand();
    // The top left corner leaves room for the second window beside the calculator and for the
    // moves that follow.
    calc.window.move(calc.window.screen()->availableGeometry().topLeft());
    QTRY_COMPARE(calc.window.pos(), calc.window.screen()->availableGeometry().topLeft());
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    FrmHistory *history = historyWindowOf(calc.window);
    QVERIFY(history && history->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(history));
    const QPoint step(40, 30);
    // Both windows have to move by the same step, so the expected place is taken before the
    // calculator moves.
    QPoint expected = history->pos() + step;
    calc.window.move(calc.window.pos() + step);
    QTRY_COMPARE(history->pos(), expected);

    history->move(history->pos() + QPoint(200, 0)); // away from the calculator
    QTRY_COMPARE(history->pos(), expected + QPoint(200, 0));
    expected = history->pos();
    calc.window.move(calc.window.pos() + step);
    // Waits until the calculator has arrived, two steps from the corner, before looking at the
    // other window; looking sooner would prove nothing, as neither might have moved yet.
    QTRY_COMPARE(calc.window.pos(), calc.window.screen()->availableGeometry().topLeft() + 2 * step);
    QCOMPARE(history->pos(), expected);
}

// The History window stays beside the calculator while the user works on: no modal window,
// each Enter a row at once, Ctrl+H shows and closes it.
void TestFrmMain::historyWindowStaysBesideTheCalculator()
{
    historysettings::setWindowGeometry({}); // as at the first opening
    Calculator calc;
    calc.loadAndExpand();
    calc.window.move(calc.window.screen()->availableGeometry().topLeft());
    QVERIFY(QTest::qWaitForWindowActive(&calc.window));
    enterAll(calc, {"2+3"});
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    FrmHistory *history = historyWindowOf(calc.window);
    QVERIFY(history && history->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Frames and title bars count too: the windows may not overlap at all.
    QVERIFY(!history->frameGeometry().intersects(calc.window.frameGeometry()));
    // Entered while the History window is open; the row must be there at once, without waiting.
    enterAll(calc, {"7*6"});
    QCOMPARE(listedFormulas(*history), (QStringList{"2+3", "7*6"}));
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!history->isVisible());
    // Closing stores the geometry, which was cleared at the start, so anything found here was
    // written by this close.
    QVERIFY(!historysettings::windowGeometry().isEmpty());
    // The same pointer is used again after closing: the window is hidden and shown again, not
    // deleted and made anew.
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(history->isVisible());
    // Ctrl+H also has to close the window when the key goes to the History window itself.
    QTest::keyClick(history, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!history->isVisible());
}

// What a console prompt appends to the shared file shows in the window and in the recall
// without a new start.
void TestFrmMain::historyPicksUpWhatAnotherProgramAppends()
{
    Calculator calc;
    calc.loadAndExpand();
    enterAll(calc, {"2+3"});
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    FrmHistory *history = historyWindowOf(calc.window);
    QVERIFY(history);
    // A second keeper on the same file plays the other program. It loads first, so that it knows
    // the 2+3 already there before adding to it.
    calculator::HistoryKeeper console(calculator::historyFileBeside(calc.dataFile()), true, {});
    console.load();
    console.record("1+2", "3");
    // Nothing is done to the window meanwhile: it has to notice the change by itself within 2
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(listedFormulas(*history), (QStringList{"2+3", "1+2"}), 2000);
    history->close();
    // An empty draft, so what Up shows can only come from the history.
    calc.text1()->clear();
    QTest::keyClick(calc.text1(), Qt::Key_Up);
    QCOMPARE(calc.text1()->text(), QStringLiteral("1+2"));
}

// Another program empties the file, appends to it, rewrites it in place and appends again,
// each change picked up with the History window open: the list and the recall hold what the
// file holds, never the rewrite's bytes taken for an append.
void TestFrmMain::historyShowsOnlyWhatTheFileHolds()
{
    Calculator calc;
    calc.loadAndExpand();
    QTest::keyClick(calc.text1(), Qt::Key_H, Qt::ControlModifier);
    FrmHistory *history = historyWindowOf(calc.window);
    QVERIFY(history && history->isVisible());
    const std::filesystem::path file = calculator::historyFileBeside(calc.dataFile());
    const auto append = [&](const char *bytes) {
        // The stream is a temporary, so the bytes are written out and the file is closed by the
        // end of the statement.
        std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
    };
    formulas::testing::writeBytes(file, "");
    append("77+1\t78\n");
    // Each change is waited for before the next one is made; otherwise two could be picked up as
    // one and the case in between would go untested.
    QTRY_COMPARE(listedFormulas(*history), QStringList{"77+1"});
    // The file grows from 8 bytes to 12, just as after an append. A reader that took only the
    // bytes past the old end would get "2\t4\n", a false entry "2", and would keep 77+1.
    formulas::testing::writeBytes(file, "1+1\t2\n2+2\t4\n"); // in place: the same file
    QTRY_COMPARE(listedFormulas(*history), (QStringList{"1+1", "2+2"}));
    append("3+3\t6\n");
    QTRY_COMPARE(listedFormulas(*history), (QStringList{"1+1", "2+2", "3+3"}));
    history->close();
    QStringList recalled;
    // One press more than there are entries, to show that nothing from before the rewrite lies
    // behind the oldest.
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(calc.text1(), Qt::Key_Up);
        recalled << calc.text1()->text();
    }
    QCOMPARE(recalled, (QStringList{"3+3", "2+2", "1+1", "1+1"}));
}

// An Enter below the batch limit only appends; closing the window, which ends the program,
// trims the file to its newest thousand.
void TestFrmMain::closingTrimsTheHistoryToItsCap()
{
    Calculator calc;
    const QString historyFile =
        calc.folder.filePath(QString::fromLatin1(calculator::kHistoryFileName));
    const std::filesystem::path historyPath = QFile::encodeName(historyFile).toStdString();
    std::string bytes;
    // Formulas "0+1" to "1049+1" with empty answers: distinct, so that the first one left after
    // trimming tells how many were dropped.
    for (int i = 0; i < 1050; ++i)
        bytes += std::to_string(i) + "+1\t\n";
    formulas::testing::writeBytes(historyPath, bytes);
    calc.loadAndExpand();
    enterAll(calc, {"2+3"});
    std::vector<calculator::HistoryEntry> onFile =
        calculator::decodeHistory(formulas::testing::readBytes(historyPath));
    // 1050 entries and the one just entered: the file is over the cap and has only been appended
    // to.
    QCOMPARE(onFile.size(), std::size_t(1051));
    calc.window.close();
    onFile = calculator::decodeHistory(formulas::testing::readBytes(historyPath));
    QCOMPARE(onFile.size(), calculator::History::kMaxEntries);
    // Trimming 1051 entries to 1000 drops the oldest 51, "0+1" to "50+1", so the file now begins
    // with "51+1".
    QCOMPARE(onFile.front().formula, std::string("51+1"));
    QCOMPARE(onFile.back(), (calculator::HistoryEntry{"2+3", "5"}));
    QVERIFY(calc.reporter.messages.empty());
}

// Supplies main() with an application object. The include after it brings in the moc output for
// the test class, needed because the class is defined in a source file and not in a header.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"

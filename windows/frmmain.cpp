#include "windows/frmmain.h"

#include "files/datafile.h"
#include "settings/historysettings.h"
#include "windows/accessiblenames.h"
#include "windows/dialogtools.h"
#include "windows/frmabout.h"
#include "windows/frmformula.h"
#include "windows/frmhelp.h"
#include "windows/frmhistory.h"
#include "windows/historyreader.h"
#include "windows/keypad.h"
#include "windows/longlineshaping.h"
#include "windows/singlelinepaste.h"
#include "windows/twips.h"
#include "windows/windowimages.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

// Lines past the last slot are told of, but the formulas before them were read.
bool wasRead(const std::vector<engine::Failure> &loadFailures)
{
    return std::none_of(loadFailures.begin(), loadFailures.end(), [](const engine::Failure &f) {
        return f.kind == engine::FailureKind::NotLoaded;
    });
}

constexpr int kClientWidthTwips = 4425;
constexpr int kCollapsedOuterTwips = 1605;
constexpr int kExpandedOuterTwips = 5900;
constexpr int kKeypadTopTwips = 1320; // the first row of keys
// Title bar and frame as designed: outer height 5900 over a client area of 5535.
constexpr int kDesignedFrameTwips = 5900 - 5535;
constexpr int kEnterKeyCode = 13;
constexpr int kCaptionIntervalMs = 3000;
// What other programs add to the history shows this long after the file changed, at most
// once for a burst of changes.
constexpr int kHistoryPickupDelayMs = 200;
constexpr double kSmallestPointSize = 6.0;

const QColor kAboutBlack(0, 0, 0);
const QColor kAboutBlue(0, 0, 255);
const QColor kAboutTeal(0, 128, 128);

const char *const kFindingCaption = "Finding Quorvane-Formula.dat...";

bool isMenuKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Menu ||
           (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

} // namespace

FrmMain::FrmMain(std::filesystem::path dataFile, engine::Reporter *reporter, QWidget *parent)
    : FrmMain(files::DataLocation{std::move(dataFile), std::nullopt}, reporter, parent)
{}

FrmMain::FrmMain(const files::DataLocation &location, engine::Reporter *reporter, QWidget *parent)
    : QWidget(parent), m_reporter(reporter, this), m_calculator(location, m_reporter.get()),
      m_history(
          history::historyFileBeside(location.file), settings::keepBetweenRuns(),
          [this](const std::string &message) { m_calculator.reporter().show(message, true); },
          location.earlierCopyOf(history::historyFileBeside(location.file))),
      m_outerHeightTwips(kExpandedOuterTwips)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Mirabex by Tobrin"));
    setWindowFrame();
    setWindowIcon(mainWindowIcon());
    setCursor(mainWindowCursor());
    // Moves with no button held reach the background only with tracking on.
    setMouseTracking(true);
    createControls();
    // The desktop's own family, at a size at which every caption fits its place.
    dialogs::fitFontToCaptions(*this, font(), kSmallestPointSize);
    createPopupMenu();
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kCaptionIntervalMs);
    connect(Timer, &QTimer::timeout, this, &FrmMain::onTimerTick);
    m_historyWatch = new QFileSystemWatcher(this);
    m_historyPickup = new QTimer(this);
    m_historyPickup->setSingleShot(true);
    m_historyPickup->setInterval(kHistoryPickupDelayMs);
    connect(m_historyWatch, &QFileSystemWatcher::fileChanged, m_historyPickup,
            qOverload<>(&QTimer::start));
    connect(m_historyWatch, &QFileSystemWatcher::directoryChanged, m_historyPickup,
            qOverload<>(&QTimer::start));
    connect(m_historyPickup, &QTimer::timeout, this, &FrmMain::pickUpHistory);
    m_history.leaveLargeReadsToFrontEnd();
    m_historyReader = new HistoryReader(m_history, this);
    connect(m_historyReader, &HistoryReader::changed, this, &FrmMain::historyChanged);
    applyOuterHeight(kExpandedOuterTwips);
}

// The History window shows the keeper's entries: it goes before the keeper does.
FrmMain::~FrmMain()
{
    delete m_historyWindow;
    delete m_historyReader;
}

// A normal top-level window rather than a tool window: a tool window leaves the task bar,
// and closing it would not end the program. Fixed size, so no maximise button.
void FrmMain::setWindowFrame()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

void FrmMain::createControls()
{
    Label1 = createLabel(QStringLiteral("Label1"),
                         QStringLiteral("Please enter a mathematical formula below:"),
                         twips::toRect(120, 0, 3135, 255));
    LabelAbout = createLabel(QStringLiteral("LabelAbout"), QStringLiteral("About"),
                             twips::toRect(3720, 0, 615, 255));
    LabelAbout->setMouseTracking(true);
    Text1 = createTextBox(QStringLiteral("Text1"), twips::toRect(120, 240, 4215, 285));
    Text1->setToolTip(QStringLiteral(
        "The formula should be typed here, or use the Brief list to enter. However, the brief "
        "list is just a brief list, for the entire operator list please view help"));
    Text1->setMouseTracking(true);
    singlelinepaste::install(Text1, true);
    longlineshaping::install(Text1);
    Label2 = createLabel(QStringLiteral("Label2"), QStringLiteral("Answer"),
                         twips::toRect(120, 600, 615, 255));
    createBriefListButton();
    Textans = createTextBox(QStringLiteral("Textans"), twips::toRect(120, 840, 4215, 285));
    Textans->setReadOnly(true); // the user may select and copy the answer, not edit it
    CmdButton = keypad::createKeypad(this);
    connect(CmdButton, &QButtonGroup::idClicked, this, &FrmMain::onCmdButtonClick);
    Text1->setAccessibleName(QStringLiteral("Formula"));
    Textans->setAccessibleName(QStringLiteral("Answer"));
    accessible::nameAfterCaptions(*this);
    // Only the two boxes take the focus: Tab goes from the formula to the answer, to copy it.
    QWidget::setTabOrder(Text1, Textans);
    Text1->setFocus();
}

void FrmMain::createBriefListButton()
{
    CmdExtend = new QPushButton(QStringLiteral("Brief List"), this);
    CmdExtend->setObjectName(QStringLiteral("CmdExtend"));
    CmdExtend->setGeometry(twips::toRect(3480, 600, 855, 255));
    CmdExtend->setToolTip(QStringLiteral("Have a brief look for the various operator in this "
                                         "Calculator, the list is not completed yet"));
    CmdExtend->setFocusPolicy(Qt::NoFocus); // like the keys: the caret stays in the formula box
    CmdExtend->setCursor(Qt::ArrowCursor);
    connect(CmdExtend, &QPushButton::clicked, this, &FrmMain::onCmdExtendClick);
}

// The labels and boxes answer the mouse through the window (its pop-up menu, the "About" link).
QLabel *FrmMain::createLabel(const QString &name, const QString &caption, const QRect &place)
{
    QLabel *label = dialogs::makeLabel(this, name, caption, place);
    label->setCursor(Qt::ArrowCursor);
    label->installEventFilter(this);
    return label;
}

QLineEdit *FrmMain::createTextBox(const QString &name, const QRect &place)
{
    QLineEdit *box = dialogs::makeTextBox(this, name, QString(), place);
    // A formula or answer cut at the line edit's usual 32767 characters would silently give
    // a different calculation, so the boxes take text of any length.
    box->setMaxLength(std::numeric_limits<int>::max());
    // The window's own pop-up menu shows on the right-button release here; the box's edit menu
    // gives way to it, and right-button events stay with the box.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    box->installEventFilter(this);
    return box;
}

void FrmMain::createPopupMenu()
{
    submenu = new QMenu(QStringLiteral("Submenu"), this);
    submenu->setObjectName(QStringLiteral("submenu"));
    QAction *pophelp = submenu->addAction(QStringLiteral("Help"));
    pophelp->setObjectName(QStringLiteral("pophelp"));
    connect(pophelp, &QAction::triggered, this, &FrmMain::onPopHelpClick);
    QAction *PopFormula = submenu->addAction(QStringLiteral("Formula"));
    PopFormula->setObjectName(QStringLiteral("PopFormula"));
    connect(PopFormula, &QAction::triggered, this, &FrmMain::onPopFormulaClick);
    QAction *PopHistory = submenu->addAction(QStringLiteral("History"));
    PopHistory->setObjectName(QStringLiteral("PopHistory"));
    connect(PopHistory, &QAction::triggered, this, &FrmMain::onPopHistoryClick);
    // The window holds the actions too, so that their keys work while the menu is closed.
    pophelp->setShortcut(QKeySequence(Qt::Key_F1));
    PopFormula->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    PopHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    addAction(pophelp);
    addAction(PopFormula);
    addAction(PopHistory);
    createEditActions();
}

// The editing a text box's own menu would offer, for a mouse alone. They join the menu below
// its own items only when it pops up over a text box; their keys are the box's own.
void FrmMain::createEditActions()
{
    m_editSeparator = new QAction(this);
    m_editSeparator->setSeparator(true);
    const auto editAction = [this](const char *name, const QString &text,
                                   QKeySequence::StandardKey key,
                                   const std::function<void(QLineEdit &)> &edit) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut); // shown in the menu; the box has the key
        connect(action, &QAction::triggered, this, [this, edit] {
            if (m_menuBox)
                edit(*m_menuBox);
        });
        m_editActions.push_back(action);
    };
    editAction("PopCut", QStringLiteral("Cut"), QKeySequence::Cut, &QLineEdit::cut);
    editAction("PopCopy", QStringLiteral("Copy"), QKeySequence::Copy, &QLineEdit::copy);
    // As the paste key, so that the single-line paste takes it as it takes Ctrl+V.
    editAction("PopPaste", QStringLiteral("Paste"), QKeySequence::Paste, [](QLineEdit &box) {
        const QKeyCombination paste = QKeySequence(QKeySequence::Paste)[0];
        QKeyEvent press(QEvent::KeyPress, paste.key(), paste.keyboardModifiers());
        QCoreApplication::sendEvent(&box, &press);
    });
    editAction("PopSelectAll", QStringLiteral("Select All"), QKeySequence::SelectAll,
               &QLineEdit::selectAll);
}

void FrmMain::Form_Load()
{
    Textans->setToolTip(QStringLiteral("The answer after evaluation will be shown here. The "
                                       "answer will be stored in \"Ans\""));
    applyOuterHeight(kCollapsedOuterTwips);
    // Centred as a window of its outer height, which the window system knows only once shown.
    dialogs::centreOnScreen(*this, QSize(width(), twips::toPixels(m_outerHeightTwips)));
    show();
    Timer->start();
    setWindowTitle(QString::fromUtf8(kFindingCaption));
    loadStoredFormulas();
    m_calculator.resetAns();
    setWindowTitle(CaptionRotation::nameCaption());
    m_history.load();
    watchHistoryFile();
}

// A missing file is not an error: the caption says "Failed" and the store stays empty. A file
// that is there but cannot be read (a folder in its place, say) is reported by the store
// itself, with its reason, and the caption says "Failed" as well. Formulas read from the copy
// beside a program whose folder the user may not write are saved elsewhere: the user is told
// where, once.
void FrmMain::loadStoredFormulas()
{
    const formulas::FormulaStore &store = m_calculator.store();
    if (!files::dataFileExists(store.fileToLoad()) || !wasRead(m_calculator.load())) {
        setWindowTitle(windowTitle() + QStringLiteral("Failed"));
        return;
    }
    if (const std::string notice = formulas::earlierCopyNotice(store); !notice.empty())
        m_calculator.reporter().show(notice, true);
}

void FrmMain::applyOuterHeight(int outerTwips)
{
    m_outerHeightTwips = outerTwips;
    const QSize client(twips::toPixels(kClientWidthTwips), clientHeightFor(outerTwips));
    if (minimumSize() != client || maximumSize() != client)
        setFixedSize(client);
}

// The outer height includes the title bar and frame, whose size only the window system knows.
// Once it reports them, the client height is the outer height less that frame. Until then
// (before the window is first shown) and wherever none is reported (an X server with no window
// manager), the designed difference between outer and client height stands in for it.
int FrmMain::clientHeightFor(int outerTwips) const
{
    const int reportedFrame = frameGeometry().height() - geometry().height();
    const int client = reportedFrame > 0 ? twips::toPixels(outerTwips) - reportedFrame
                                         : twips::toPixels(outerTwips - kDesignedFrameTwips);
    // Scaled up, the frame counts fewer of the window's pixels, and the collapsed window
    // would show the top of the keypad; it ends above the keys however thin the frame is.
    if (outerTwips == kCollapsedOuterTwips)
        return std::min(client, twips::toPixels(kKeypadTopTwips));
    return client;
}

// The frame becomes known once the window is on screen (a window manager reports it when it
// has framed the window, which also moves it), so the outer height is applied again then.
void FrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyOuterHeight(m_outerHeightTwips);
}

void FrmMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyOuterHeight(m_outerHeightTwips);
    takeAlongWindowsBeside(event->pos() - event->oldPos());
}

// Closing the main window ends the program: the history file goes back to its cap, which
// the Enters between its batch trims may have passed.
void FrmMain::closeEvent(QCloseEvent *event)
{
    m_history.finish();
    QWidget::closeEvent(event);
}

void FrmMain::onTimerTick()
{
    if (const std::optional<QString> caption = m_captions.tick())
        setWindowTitle(*caption);
}

void FrmMain::onText1KeyDown(int KeyCode)
{
    if (KeyCode != kEnterKeyCode)
        return;
    const std::string formula = Text1->text().toStdString();
    const std::string answer = m_calculator.enter(formula);
    Textans->setText(QString::fromStdString(answer));
    // The answer is on screen before the history's file work, which the user need not wait for.
    Textans->repaint();
    m_history.record(formula, answer);
    historyChanged();
    if (m_history.readDue())
        m_historyReader->start();
}

void FrmMain::AddText(const QString &Txt)
{
    Text1->setText(Text1->text() + Txt);
}

// Setting the text leaves the caret behind the last character for every key; "Sqrt" and "1/X"
// place it there on purpose as well.
void FrmMain::onCmdButtonClick(int index)
{
    if (index < 0 || index >= keypad::kKeyCount)
        return;
    const keypad::Key &key = keypad::keys()[index];
    const QString text = QString::fromUtf8(key.text);
    switch (key.action) {
    case keypad::KeyAction::Nothing:
        break;
    case keypad::KeyAction::Append:
        AddText(text);
        break;
    case keypad::KeyAction::PutInFront:
        Text1->setText(text + Text1->text());
        break;
    case keypad::KeyAction::Wrap:
        Text1->setText(text + Text1->text() + QStringLiteral(")"));
        break;
    case keypad::KeyAction::Empty:
        Text1->clear();
        break;
    case keypad::KeyAction::EmptyAndReset:
        Text1->clear();
        m_calculator.resetAns();
        break;
    case keypad::KeyAction::Calculate:
        onText1KeyDown(kEnterKeyCode);
        break;
    }
    if (key.caretToEnd)
        Text1->setCursorPosition(Text1->text().size());
}

void FrmMain::onCmdExtendClick()
{
    BriefListOpen = BriefListOpen ? 0 : -1;
    applyOuterHeight(BriefListOpen == -1 ? kExpandedOuterTwips : kCollapsedOuterTwips);
    if (BriefListOpen == -1)
        keepOnScreen();
}

// Opened downwards near the foot of the screen (as a scaled-up window centred at start is),
// the window moves up as far as it must for the whole keypad to show.
void FrmMain::keepOnScreen()
{
    const QScreen *shown = screen();
    if (!shown || !isVisible())
        return;
    const QRect room = shown->availableGeometry();
    const int frame = frameGeometry().height() - geometry().height();
    const int outer = height() + std::max(frame, 0);
    const int bottom = frameGeometry().top() + outer;
    if (bottom > room.bottom() + 1)
        move(frameGeometry().left(), std::max(room.top(), room.bottom() + 1 - outer));
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return giveWayToWindowKey(*static_cast<QKeyEvent *>(event));
    case QEvent::KeyPress:
        if (isMenuKey(*static_cast<QKeyEvent *>(event)))
            return onTextBoxMenuKey(watched);
        return watched == Text1 && onText1KeyPress(*static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched != LabelAbout)
            return false;
        setAboutColour(kAboutBlue);
        return true;
    case QEvent::MouseMove:
        return onControlMouseMove(watched, *static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return onControlMouseUp(watched, *static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

// The window's own keys come before a text box's: under X11 a line edit takes Ctrl+E as End,
// which would leave the formula editor's key dead in the boxes.
bool FrmMain::giveWayToWindowKey(QKeyEvent &event) const
{
    const QKeySequence pressed(event.keyCombination());
    for (const QAction *action : actions())
        if (action->shortcut() == pressed) {
            event.ignore();
            return true;
        }
    return false;
}

// Enter and Return calculate whatever Shift, Ctrl and Alt are held; every other key is the
// box's own.
bool FrmMain::onText1KeyPress(const QKeyEvent &event)
{
    if (!dialogs::isEnterKey(event.key()))
        return onText1RecallKey(event);
    onText1KeyDown(kEnterKeyCode);
    return true;
}

// "About" answers moves itself, so that they do not reach the background, which would turn it
// black again. Moves over the formula box also go on to the box, for selecting with the mouse.
bool FrmMain::onControlMouseMove(QObject *control, const QMouseEvent &event)
{
    if (control == LabelAbout) {
        setAboutColour(event.buttons() != Qt::NoButton ? kAboutBlue : kAboutTeal);
        return true;
    }
    if (control == Text1)
        setAboutColour(kAboutBlack);
    return false;
}

bool FrmMain::onControlMouseUp(QObject *control, const QMouseEvent &event)
{
    if (control == LabelAbout) {
        onLabelAboutMouseUp(event.button(), event.globalPosition().toPoint());
        return true;
    }
    if (event.button() != Qt::RightButton)
        return false;
    showPopupMenu(event.globalPosition().toPoint(), qobject_cast<QLineEdit *>(control));
    return true;
}

// The menu key and Shift+F10, the desktop's keys for a context menu, pop the menu up under the
// box, so that "Help" and "Formula" can be reached without a mouse. Neither types anything.
bool FrmMain::onTextBoxMenuKey(QObject *box)
{
    auto *textBox = qobject_cast<QLineEdit *>(box);
    if (textBox != Text1 && textBox != Textans)
        return false;
    showPopupMenu(textBox->mapToGlobal(textBox->rect().bottomLeft()), textBox);
    return true;
}

void FrmMain::onLabelAboutMouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::RightButton) {
        showPopupMenu(globalPos);
    } else if (button == Qt::LeftButton) {
        FrmAbout about(this, &m_reporter.get());
        about.exec();
    }
    setAboutColour(kAboutTeal);
}

void FrmMain::setAboutColour(const QColor &colour)
{
    QPalette palette = LabelAbout->palette();
    palette.setColor(QPalette::WindowText, colour);
    LabelAbout->setPalette(palette);
}

// Events the keys and "Brief List" leave alone come on to the window; only those over its bare
// background count as the background's.
void FrmMain::mouseMoveEvent(QMouseEvent *event)
{
    if (!childAt(event->position().toPoint()))
        setAboutColour(kAboutBlack);
    QWidget::mouseMoveEvent(event);
}

void FrmMain::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint()))
        showPopupMenu(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void FrmMain::showPopupMenu(const QPoint &globalPos, QLineEdit *box)
{
    m_menuBox = box;
    submenu->removeAction(m_editSeparator);
    for (QAction *action : m_editActions)
        submenu->removeAction(action);
    if (box) {
        const bool editable = !box->isReadOnly();
        const bool selected = box->hasSelectedText();
        m_editActions[0]->setEnabled(editable && selected);
        m_editActions[1]->setEnabled(selected);
        m_editActions[2]->setEnabled(editable);
        m_editActions[3]->setEnabled(!box->text().isEmpty());
        submenu->addAction(m_editSeparator);
        submenu->addActions(m_editActions);
    }
    submenu->popup(globalPos);
}

void FrmMain::onPopHelpClick()
{
    FrmHelp help(this, &m_reporter.get());
    help.exec();
}

// The History window stays open beside the calculator while the user works on; Ctrl+H or the
// menu item shows it, or closes it when it is shown.
void FrmMain::onPopHistoryClick()
{
    if (m_historyWindow && m_historyWindow->isVisible()) {
        m_historyWindow->close();
        activateWindow();
        Text1->setFocus();
        return;
    }
    showHistoryWindow();
}

void FrmMain::showHistoryWindow()
{
    const bool first = !m_historyWindow;
    if (first) {
        m_historyWindow = new FrmHistory(m_history, this);
        connect(m_historyWindow, &FrmHistory::formulaChosen, this,
                &FrmMain::onHistoryFormulaChosen);
        if (!m_historyWindow->restoreGeometry(settings::windowGeometry()))
            placeBeside(*m_historyWindow);
    } else {
        m_historyWindow->refresh();
    }
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

// To the right of the calculator, or to its left where the screen ends first. Where neither
// side takes it whole, it is narrowed (to no less than its layout needs) on the wider side,
// kept on the screen.
void FrmMain::placeBeside(QWidget &window) const
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect free = shown->availableGeometry();
    const QRect calculator = frameGeometry();
    const int roomRight = free.right() - calculator.right();
    const int roomLeft = calculator.left() - free.left();
    const bool right = roomRight >= window.width() || roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    const int width = std::max(std::min(window.width(), room), window.minimumSizeHint().width());
    window.resize(width, window.height());
    const int left = right ? std::min(calculator.right() + 1, free.right() + 1 - width)
                           : std::max(calculator.left() - width, free.left());
    window.move(left, std::max(free.top(), calculator.top()));
}

// A History window that stands against the calculator's left or right side (as it is first
// placed, or as the user put it) goes where the calculator goes; one the user put elsewhere
// stays. The frames may lie a few pixels apart, as window systems draw them.
void FrmMain::takeAlongWindowsBeside(const QPoint &moved)
{
    constexpr int kTouching = 16;
    if (!m_historyWindow || !m_historyWindow->isVisible() || moved.isNull())
        return;
    const QRect calculator = frameGeometry().translated(-moved);
    const QRect history = m_historyWindow->frameGeometry();
    const bool againstASide = std::abs(history.left() - (calculator.right() + 1)) <= kTouching ||
                              std::abs(history.right() + 1 - calculator.left()) <= kTouching;
    const bool level = history.top() <= calculator.bottom() && history.bottom() >= calculator.top();
    if (againstASide && level)
        m_historyWindow->move(m_historyWindow->pos() + moved);
}

void FrmMain::onHistoryFormulaChosen(const QString &formula)
{
    showInText1(formula);
    m_history.history().endRecall();
    activateWindow();
    Text1->setFocus();
}

// The file may not be there yet, or be replaced by a rename: its folder is watched as well,
// and the file is watched again whenever it is (re)created.
void FrmMain::watchHistoryFile()
{
    if (!m_history.keepsBetweenRuns() || !m_history.fileUsable())
        return;
    const std::filesystem::path &file = m_history.file().path();
    // By their UTF-8 names, which hold a Windows name's every character as well.
    const QString folderName = QString::fromStdString(files::displayPath(file.parent_path()));
    const QString fileName = QString::fromStdString(files::displayPath(file));
    if (!m_historyWatch->directories().contains(folderName))
        m_historyWatch->addPath(folderName);
    if (!m_historyWatch->files().contains(fileName) && QFile::exists(fileName))
        m_historyWatch->addPath(fileName);
}

// Reads only what other programs appended (all of it once after a rewrite), beside the
// window; the list changes once the read is done.
void FrmMain::pickUpHistory()
{
    watchHistoryFile();
    m_historyReader->start();
}

void FrmMain::historyChanged()
{
    watchHistoryFile();
    if (m_historyWindow && m_historyWindow->isVisible())
        m_historyWindow->refresh();
}

// Up and Down (alone, or from the number pad) recall earlier formulas; a single-line box has
// no use of its own for them.
bool FrmMain::onText1RecallKey(const QKeyEvent &event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (event.key() != Qt::Key_Up && event.key() != Qt::Key_Down)
        return false;
    // As in a shell, a recalled formula the user changed stays changed while Up and Down
    // move on, and the draft waits below the newest, until Enter.
    history::History &history = m_history.history();
    const std::string shown = Text1->text().toStdString();
    history.keepEdit(shown);
    const std::optional<std::string> recalled =
        event.key() == Qt::Key_Up ? history.older(shown) : history.newer();
    if (recalled)
        showInText1(QString::fromStdString(*recalled));
    return true;
}

void FrmMain::showInText1(const QString &formula)
{
    // Chosen before the text goes in, so that a long formula is laid out once, not twice.
    longlineshaping::matchShapingTo(Text1, formula.size());
    Text1->setText(formula);
    Text1->setCursorPosition(Text1->text().size());
}

void FrmMain::onPopFormulaClick()
{
    FrmFormula editor(m_calculator, this);
    editor.exec();
}

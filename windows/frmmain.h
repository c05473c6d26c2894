#pragma once

#include "calculator/calculator.h"
#include "history/historykeeper.h"
#include "windows/captionrotation.h"
#include "windows/messageboxreporter.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <filesystem>

class FrmHistory;
class HistoryReader;
class QAction;
class QButtonGroup;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

// The calculator window: a formula box, an answer box and, below them, the keypad that
// "Brief List" shows and hides. It holds the calculator (Ans and the stored formulas), the
// history, and where their messages go, for as long as the program runs.
class FrmMain : public QWidget
{
    Q_OBJECT
public:
    // dataFile: the stored-formula file. reporter: where the engine's messages go; message
    // boxes over this window when none is given.
    explicit FrmMain(std::filesystem::path dataFile, engine::Reporter *reporter = nullptr,
                     QWidget *parent = nullptr);
    // The stored formulas and the history where location says, read from their earlier copies
    // while their files are missing.
    explicit FrmMain(const formulas::DataLocation &location, engine::Reporter *reporter = nullptr,
                     QWidget *parent = nullptr);
    ~FrmMain() override;

    // Start-up: collapses and shows the window, loads the stored formulas, resets Ans and
    // starts the caption rotation.
    void Form_Load();

    // Appends Txt to the formula box.
    void AddText(const QString &Txt);

    const std::string &ans() const { return m_calculator.ans(); }
    void setAns(const std::string &text) { m_calculator.setAns(text); }
    const formulas::FormulaStore &formulaStore() const { return m_calculator.store(); }
    calculator::HistoryKeeper &history() { return m_history; }
    int captionPhase() const { return m_captions.phase(); }
    int16_t briefListOpen() const { return BriefListOpen; }

    // The outer height (title bar and frame included) this window keeps, in twips.
    int outerHeightTwips() const { return m_outerHeightTwips; }

public slots:
    void onTimerTick();
    // Key-down in the formula box; only Enter (13) acts.
    void onText1KeyDown(int KeyCode);
    void onCmdButtonClick(int index);
    void onCmdExtendClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    QLabel *createLabel(const QString &name, const QString &caption, const QRect &place);
    QLineEdit *createTextBox(const QString &name, const QRect &place);
    void createBriefListButton();
    void createPopupMenu();
    void setWindowFrame();

    void applyOuterHeight(int outerTwips);
    void keepOnScreen();
    int clientHeightFor(int outerTwips) const;
    void loadStoredFormulas();

    bool giveWayToWindowKey(QKeyEvent &event) const;
    bool onText1KeyPress(const QKeyEvent &event);
    bool onTextBoxMenuKey(QObject *box);
    bool onControlMouseMove(QObject *control, const QMouseEvent &event);
    bool onControlMouseUp(QObject *control, const QMouseEvent &event);
    void onLabelAboutMouseUp(Qt::MouseButton button, const QPoint &globalPos);
    void setAboutColour(const QColor &colour);
    void createEditActions();
    // box: the text box the menu pops up over, which gets the editing items; none elsewhere.
    void showPopupMenu(const QPoint &globalPos, QLineEdit *box = nullptr);
    void onPopHelpClick();
    void onPopFormulaClick();
    void onPopHistoryClick();
    bool onText1RecallKey(const QKeyEvent &event);
    void showInText1(const QString &formula);
    void showHistoryWindow();
    void placeBeside(QWidget &window) const;
    void takeAlongWindowsBeside(const QPoint &moved);
    void onHistoryFormulaChosen(const QString &formula);
    void watchHistoryFile();
    void pickUpHistory();
    void historyChanged();

    ReporterOrMessageBoxes m_reporter;
    calculator::Calculator m_calculator;
    calculator::HistoryKeeper m_history;
    FrmHistory *m_historyWindow = nullptr;        // made at its first opening
    QFileSystemWatcher *m_historyWatch = nullptr; // entries other programs append
    QTimer *m_historyPickup = nullptr;            // one read for a burst of changes
    HistoryReader *m_historyReader = nullptr;     // reads the file beside the window
    CaptionRotation m_captions;
    int16_t BriefListOpen = 0; // -1 while the keypad is shown
    int m_outerHeightTwips;

    QLabel *Label1 = nullptr;
    QLabel *LabelAbout = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *CmdExtend = nullptr;
    QLineEdit *Textans = nullptr;
    QTimer *Timer = nullptr;
    QButtonGroup *CmdButton = nullptr;
    QMenu *submenu = nullptr;
    QAction *m_editSeparator = nullptr;
    QList<QAction *> m_editActions; // Cut, Copy, Paste, Select All
    QLineEdit *m_menuBox = nullptr; // the box the menu last popped up over
};

#pragma once

#include "calculator/calculator.h"
#include "windows/plaindialog.h"
#include "windows/plot/plotranges.h"

#include <QThreadPool>

#include <array>
#include <atomic>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class ValueBox;

// The formula editor: the user edits working copies of the 100 stored formulas, tries one out
// with trial values of X, Y and Z, and saves them all with OK. Cancel drops the changes.
class FrmFormula : public PlainDialog
{
    Q_OBJECT
public:
    explicit FrmFormula(calculator::Calculator &calculator, QWidget *parent = nullptr);

    // The working text of every slot; slot 0 is not used.
    const std::array<std::string, formulas::kSlotCount> &editSlots() const { return EditSlots; }

    // Cancel and the close box: while OK's save is on its way, it is stopped first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createValueBoxes();
    void nameControls();
    void arrangeTabOrder();
    void showSlotNumber(int slot);
    void showWorkingText(int slot);
    void openWindow();
    void onHScrollChange(int value);
    void onTxtFormulaChange(const QString &text);
    void onTxtValueMouseDown(int index);
    void onCmdTestClick();
    void onCmdPlotClick();
    calculator::Variables trialValues() const;
    void onOKButtonClick();
    bool saveBesideWindow();

    calculator::Calculator &m_calculator;
    PlotMemory m_plotRanges; // each slot's plot ranges, kept while the editor lives
    formulas::FormulaStore &m_store;
    std::array<std::string, formulas::kSlotCount> EditSlots;
    bool m_showsPreview = false; // the box shows only the start of a very long working text
    QThreadPool m_saver;         // OK's save: one at a time, never on Qt's shared pool
    std::shared_ptr<std::atomic<bool>> m_stopSave; // set while a save is on its way
    bool m_cancelAsked = false;                    // Cancel or the close box came while it was

    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QScrollBar *HScroll = nullptr;
    QLabel *LabelFormula = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtFormula = nullptr;
    QLabel *Label2 = nullptr;
    std::array<ValueBox *, 3> TxtValue{};
    QLabel *Label3 = nullptr;
    QLineEdit *TxtResult = nullptr;
    QPushButton *CmdTest = nullptr;
    QPushButton *CmdPlot = nullptr;
};

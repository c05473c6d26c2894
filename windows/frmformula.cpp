#include "windows/frmformula.h"

#include "formulas/datalocation.h"

#include "engine/normaliser.h"
#include "engine/textreplace.h"
#include "windows/accessiblenames.h"
#include "windows/dialogtools.h"
#include "windows/valuebox.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <limits>

using namespace dialogs;

namespace {

constexpr std::array<const char *, 3> kValuePrompts = {"X=", "Y=", "Z="};
constexpr std::array<const char *, 3> kVariables = {"X", "Y", "Z"};
constexpr std::array<int, 3> kValueLefts = {1200, 1560, 1920};

QString slotNumberText(int slot)
{
    return QStringLiteral("#") + QString::number(slot);
}

} // namespace

FrmFormula::FrmFormula(calculator::Calculator &calculator, QWidget *parent)
    : PlainDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_calculator(calculator), m_store(calculator.store())
{
    setObjectName(QStringLiteral("FrmFormula"));
    setWindowTitle(QStringLiteral("Formula Editor"));
    setFixedSize(pixelsFromTwips(6000), pixelsFromTwips(1320));
    createControls();
    nameControls();
    arrangeTabOrder();
    useDialogFont(*this);
}

void FrmFormula::nameControls()
{
    HScroll->setAccessibleName(QStringLiteral("Formula number"));
    TxtFormula->setAccessibleName(QStringLiteral("Formula"));
    for (std::size_t index = 0; index < TxtValue.size(); ++index)
        TxtValue[index]->setAccessibleName(QLatin1String(kVariables[index]) +
                                           QStringLiteral(" value"));
    TxtResult->setAccessibleName(QStringLiteral("Result"));
    accessible::nameAfterCaptions(*this);
}

void FrmFormula::showSlotNumber(int slot)
{
    LabelFormula->setText(slotNumberText(slot));
    LabelFormula->setAccessibleName(LabelFormula->text());
}

void FrmFormula::createControls()
{
    OKButton = makeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"),
                          rectFromTwips(4680, 720, 1215, 255));
    CancelButton = makeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"),
                              rectFromTwips(4680, 960, 1215, 255));
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    HScroll->setGeometry(rectFromTwips(3720, 960, 375, 255));
    HScroll->setRange(1, formulas::kStoredSlots);
    HScroll->setSingleStep(1);
    HScroll->setPageStep(1);
    HScroll->setFocusPolicy(Qt::TabFocus);
    LabelFormula = makeLabel(this, QStringLiteral("LabelFormula"), QString(),
                             rectFromTwips(4200, 960, 495, 255));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Formula:"),
                       rectFromTwips(120, 0, 615, 255));
    TxtFormula = makeTextBox(this, QStringLiteral("TxtFormula"), QString(),
                             rectFromTwips(120, 240, 5775, 285));
    // A stored formula may be longer than a text box's usual limit; cutting it when it is
    // shown would store the cut text at the next OK.
    TxtFormula->setMaxLength(std::numeric_limits<int>::max());
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Test formula:"),
                       rectFromTwips(120, 600, 975, 255));
    createValueBoxes();
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Result:"),
                       rectFromTwips(120, 960, 495, 255));
    TxtResult = makeTextBox(this, QStringLiteral("TxtResult"), QString(),
                            rectFromTwips(720, 960, 2895, 285));
    CmdTest = makeButton(this, QStringLiteral("CmdTest"), QStringLiteral("Test"),
                         rectFromTwips(2400, 600, 495, 255));

    connect(OKButton, &QPushButton::clicked, this, &FrmFormula::onOKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &FrmFormula::reject);
    connect(HScroll, &QScrollBar::valueChanged, this, &FrmFormula::onHScrollChange);
    connect(TxtFormula, &QLineEdit::textChanged, this, &FrmFormula::onTxtFormulaChange);
    connect(CmdTest, &QPushButton::clicked, this, &FrmFormula::onCmdTestClick);
}

void FrmFormula::createValueBoxes()
{
    for (std::size_t index = 0; index < TxtValue.size(); ++index) {
        auto *box = new ValueBox(QLatin1String(kValuePrompts[index]), this);
        // The three boxes form one control array: one name, told apart by their index.
        box->setObjectName(QStringLiteral("TxtValue"));
        box->setProperty("index", int(index));
        box->setGeometry(rectFromTwips(kValueLefts[index], 600, 375, 285));
        connect(box, &ValueBox::mouseDown, this,
                [this, index] { onTxtValueMouseDown(int(index)); });
        TxtValue[index] = box;
    }
}

void FrmFormula::arrangeTabOrder()
{
    const std::array<QWidget *, 8> order = {OKButton,    CancelButton, HScroll,     TxtFormula,
                                            TxtValue[0], TxtValue[1],  TxtValue[2], TxtResult};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    QWidget::setTabOrder(TxtResult, CmdTest);
}

void FrmFormula::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        openWindow();
    PlainDialog::showEvent(event);
}

// Every opening starts again from the stored formulas, so nothing of a cancelled opening
// survives; the value boxes show their prompts again.
void FrmFormula::openWindow()
{
    for (int slot = 1; slot <= formulas::kStoredSlots; ++slot)
        EditSlots[std::size_t(slot)] = m_store.FormulaSlots[std::size_t(slot)];
    HScroll->setValue(1);
    showSlotNumber(1);
    TxtFormula->setText(QString::fromStdString(EditSlots[1]));
    for (std::size_t index = 0; index < TxtValue.size(); ++index)
        TxtValue[index]->setText(QLatin1String(kValuePrompts[index]));
    TxtResult->clear();
    OKButton->setFocus();
    centreOnScreen(*this);
}

void FrmFormula::onHScrollChange(int value)
{
    showSlotNumber(value);
    TxtFormula->setText(QString::fromStdString(EditSlots[std::size_t(value)]));
}

void FrmFormula::onTxtFormulaChange(const QString &text)
{
    EditSlots[std::size_t(HScroll->value())] = text.toStdString();
}

void FrmFormula::onTxtValueMouseDown(int index)
{
    ValueBox *box = TxtValue[std::size_t(index)];
    box->setSelection(0, int(box->text().size()));
}

// The trial values go in as typed, unrounded; calls of stored formulas inside the formula use
// the saved slots, not the working texts. The previous answer is left alone.
void FrmFormula::onCmdTestClick()
{
    calculator::Variables values;
    for (std::size_t index = 0; index < TxtValue.size(); ++index)
        values[index] = TxtValue[index]->text().toStdString();
    const calculator::Evaluation result =
        m_calculator.evaluateWith(EditSlots[std::size_t(HScroll->value())], values);
    TxtResult->setText(QString::fromStdString(result.answer));
}

// All 100 slots are normalised and stored, edited or not. When saving fails the store has
// told the user; the stored formulas go back to what they were and the editor stays open with
// the working texts, so nothing typed is lost.
void FrmFormula::onOKButtonClick()
{
    const std::array<std::string, formulas::kSlotCount> previous = m_store.FormulaSlots;
    for (int slot = 1; slot <= formulas::kStoredSlots; ++slot) {
        std::string text = EditSlots[std::size_t(slot)];
        engine::Expand(text, m_calculator.ans());
        m_store.FormulaSlots[std::size_t(slot)] = engine::replaceUntilStable(text, "  ", " ");
    }
    formulas::prepareDataFolder(m_store.file());
    if (!m_store.SaveFormula(m_calculator.reporter())) {
        m_store.FormulaSlots = previous;
        return;
    }
    accept();
}

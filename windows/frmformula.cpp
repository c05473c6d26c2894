#include "windows/frmformula.h"

#include "windows/accessiblenames.h"
#include "windows/dialogtools.h"
#include "windows/focusoutline.h"
#include "windows/formulasave.h"
#include "windows/helpkey.h"
#include "windows/plot/frmplot.h"
#include "windows/singlelinepaste.h"
#include "windows/slotscrollbar.h"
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

// A line edit lays out its whole text as one line, at tens of bytes a character: a formula
// of many megabytes took seconds and gigabytes to show. Beyond this length the box shows the
// start only, read-only, and the working text stays as it was until OK normalises it.
constexpr std::size_t kLongestShownText = 100000;
constexpr std::size_t kPreviewLength = 2000;

QString previewOf(const std::string &text)
{
    std::size_t cut = kPreviewLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return QString::fromStdString(text.substr(0, cut)) +
           QStringLiteral(" \u2026 [%1 bytes in all: too long to edit here]").arg(text.size());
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
    installHelpKey(*this);
    m_saver.setMaxThreadCount(1);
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
    HScroll = new SlotScrollBar(this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    HScroll->setGeometry(rectFromTwips(3720, 960, 375, 255));
    HScroll->setRange(1, formulas::kStoredSlots);
    HScroll->setSingleStep(1);
    HScroll->setPageStep(1);
    HScroll->setFocusPolicy(Qt::TabFocus);
    outlineWhileFocused(HScroll);
    LabelFormula = makeLabel(this, QStringLiteral("LabelFormula"), QString(),
                             rectFromTwips(4200, 960, 495, 255));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Formula:"),
                       rectFromTwips(120, 0, 615, 255));
    TxtFormula = makeTextBox(this, QStringLiteral("TxtFormula"), QString(),
                             rectFromTwips(120, 240, 5775, 285));
    // A stored formula may be longer than a text box's usual limit; cutting it when it is
    // shown would store the cut text at the next OK.
    TxtFormula->setMaxLength(std::numeric_limits<int>::max());
    singlelinepaste::install(TxtFormula, true);
    Label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Test formula:"),
                       rectFromTwips(120, 600, 975, 255));
    createValueBoxes();
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Result:"),
                       rectFromTwips(120, 960, 495, 255));
    TxtResult = makeTextBox(this, QStringLiteral("TxtResult"), QString(),
                            rectFromTwips(720, 960, 2895, 285));
    // An answer longer than the usual limit would be shown cut.
    TxtResult->setMaxLength(std::numeric_limits<int>::max());
    CmdTest = makeButton(this, QStringLiteral("CmdTest"), QStringLiteral("Test"),
                         rectFromTwips(2400, 600, 495, 255));

    connect(OKButton, &QPushButton::clicked, this, &FrmFormula::onOKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &FrmFormula::reject);
    connect(HScroll, &QScrollBar::valueChanged, this, &FrmFormula::onHScrollChange);
    connect(TxtFormula, &QLineEdit::textChanged, this, &FrmFormula::onTxtFormulaChange);
    connect(CmdTest, &QPushButton::clicked, this, &FrmFormula::onCmdTestClick);
    // Beside Test, in the free part of its row; it moves no other control.
    CmdPlot = makeButton(this, QStringLiteral("CmdPlot"), QStringLiteral("Plot"),
                         rectFromTwips(2960, 600, 615, 255));
    connect(CmdPlot, &QPushButton::clicked, this, &FrmFormula::onCmdPlotClick);
}

void FrmFormula::createValueBoxes()
{
    for (std::size_t index = 0; index < TxtValue.size(); ++index) {
        auto *box = new ValueBox(QLatin1String(kValuePrompts[index]), this);
        // The three boxes form one control array: one name, told apart by their index.
        box->setObjectName(QStringLiteral("TxtValue"));
        box->setProperty("index", int(index));
        box->setGeometry(rectFromTwips(kValueLefts[index], 600, 375, 285));
        singlelinepaste::install(box, false);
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
    QWidget::setTabOrder(CmdTest, CmdPlot);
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
    showWorkingText(1);
    for (std::size_t index = 0; index < TxtValue.size(); ++index)
        TxtValue[index]->setText(QLatin1String(kValuePrompts[index]));
    TxtResult->clear();
    OKButton->setFocus();
    centreOnScreen(*this);
}

void FrmFormula::onHScrollChange(int value)
{
    showSlotNumber(value);
    showWorkingText(value);
}

void FrmFormula::showWorkingText(int slot)
{
    const std::string &text = EditSlots[std::size_t(slot)];
    m_showsPreview = text.size() > kLongestShownText;
    TxtFormula->setReadOnly(m_showsPreview);
    TxtFormula->setText(m_showsPreview ? previewOf(text) : QString::fromStdString(text));
}

void FrmFormula::onTxtFormulaChange(const QString &text)
{
    if (m_showsPreview)
        return;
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
    const calculator::Evaluation result =
        m_calculator.evaluateWith(EditSlots[std::size_t(HScroll->value())], trialValues());
    TxtResult->setText(QString::fromStdString(result.answer));
}

calculator::Variables FrmFormula::trialValues() const
{
    calculator::Variables values;
    for (std::size_t index = 0; index < TxtValue.size(); ++index)
        values[index] = TxtValue[index]->text().toStdString();
    return values;
}

// The working text, saved or not, drawn against X; Y and Z are taken as Test takes them.
void FrmFormula::onCmdPlotClick()
{
    const int slot = HScroll->value();
    FrmPlot plot(m_calculator, EditSlots[std::size_t(slot)], trialValues(), slot, this,
                 &m_plotRanges);
    plot.exec();
}

// The store normalises and saves all 100 slots, merged with any save by another window.
// When saving fails it has told the user, and the editor stays open with the working texts,
// so nothing typed is lost. Cancel pressed while the save was on its way closes the editor as
// Cancel does, once the save has stopped; a save that was past stopping closes it as OK.
void FrmFormula::onOKButtonClick()
{
    if (m_stopSave)
        return;
    if (saveBesideWindow())
        accept();
    else if (m_cancelAsked)
        PlainDialog::reject();
}

// The save works on a copy of the store beside the window (formulasave); the store and the
// working texts are left be until it is done, and then take what it wrote.
bool FrmFormula::saveBesideWindow()
{
    m_stopSave = std::make_shared<std::atomic<bool>>(false);
    m_cancelAsked = false;
    const QFuture<formulasave::Outcome> future =
        formulasave::start(m_saver, m_store, EditSlots, m_calculator.ans(), m_stopSave);
    formulasave::waitBeside(*this, *CancelButton, future);
    m_stopSave.reset();
    formulasave::Outcome outcome = QFuture<formulasave::Outcome>(future).takeResult();
    if (outcome.saved)
        m_store.FormulaSlots = std::move(outcome.written);
    if (outcome.saved || !m_cancelAsked)
        outcome.messages.showTo(m_calculator.reporter());
    return outcome.saved;
}

void FrmFormula::reject()
{
    if (m_stopSave) {
        m_stopSave->store(true);
        m_cancelAsked = true;
        return;
    }
    PlainDialog::reject();
}

#include "windows/frmhistory.h"

#include "settings/historysettings.h"
#include "windows/dialogtools.h"
#include "windows/helpkey.h"
#include "windows/plaindialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIndexRole = Qt::UserRole;
// A cell shows the start of a long text, elided to its width; laying out the whole of a long
// formula at each paint would stall the window. The tooltip shows more of it.
constexpr std::size_t kShownCharacters = 300;
constexpr std::size_t kTooltipCharacters = 2000;

QString fromStd(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString shortened(const std::string &text, std::size_t maxCharacters)
{
    const std::string_view start = calculator::leadingCharacters(text, maxCharacters);
    if (start.size() == text.size())
        return fromStd(text);
    return fromStd(start) + QChar(0x2026);
}

// A tooltip takes markup; a formula or answer that looks like it is shown as typed.
QString tooltipOf(const std::string &text)
{
    return text.empty() ? QString() : Qt::convertFromPlainText(shortened(text, kTooltipCharacters));
}

bool isCopyFormulaKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_C &&
           (event.modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

FrmHistory::FrmHistory(calculator::HistoryKeeper &keeper, QWidget *parent)
    : QDialog(parent), m_keeper(keeper)
{
    setObjectName(QStringLiteral("FrmHistory"));
    setWindowTitle(QStringLiteral("History"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    createControls();
    createKeys();
    fillList();
    resize(480, 360);
    LstHistory->setFocus();
}

// Ctrl+H closes the window as it opened it; F1 opens Help here as in the calculator.
void FrmHistory::createKeys()
{
    auto *close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    addAction(close);
    installHelpKey(*this);
}

void FrmHistory::refresh()
{
    LabelStatus->clear();
    fillList();
}

QString FrmHistory::noAnswerText()
{
    return QStringLiteral("(no answer)");
}

void FrmHistory::createControls()
{
    TxtFilter = new QLineEdit(this);
    TxtFilter->setObjectName(QStringLiteral("TxtFilter"));
    TxtFilter->setPlaceholderText(QStringLiteral("Filter"));
    TxtFilter->setAccessibleName(QStringLiteral("Filter"));
    TxtFilter->setClearButtonEnabled(true);
    TxtFilter->installEventFilter(this);
    connect(TxtFilter, &QLineEdit::textChanged, this, &FrmHistory::applyFilter);

    LstHistory = new QTreeWidget(this);
    LstHistory->setObjectName(QStringLiteral("LstHistory"));
    LstHistory->setAccessibleName(QStringLiteral("Earlier formulas"));
    LstHistory->setHeaderLabels({QStringLiteral("Formula"), QStringLiteral("Answer")});
    LstHistory->setRootIsDecorated(false);
    LstHistory->setUniformRowHeights(true);
    LstHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    LstHistory->setTextElideMode(Qt::ElideRight);
    // Both columns share the width, however long a formula is, so the answers stay in view.
    LstHistory->header()->setSectionResizeMode(QHeaderView::Stretch);
    LstHistory->installEventFilter(this);
    connect(LstHistory, &QTreeWidget::itemDoubleClicked, this, &FrmHistory::takeSelected);

    ChkKeep = new QCheckBox(QStringLiteral("Keep history between runs"), this);
    ChkKeep->setObjectName(QStringLiteral("ChkKeep"));
    ChkKeep->setChecked(m_keeper.keepsBetweenRuns());
    connect(ChkKeep, &QCheckBox::toggled, this, &FrmHistory::onKeepToggled);
    // Enter in the list or the filter takes a formula, never a button.
    CmdClear = dialogs::makeButton(this, QStringLiteral("CmdClear"), QStringLiteral("Clear"));
    connect(CmdClear, &QPushButton::clicked, this, &FrmHistory::onClearClick);
    CmdClose = dialogs::makeButton(this, QStringLiteral("CmdClose"), QStringLiteral("Close"));
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ChkKeep);
    buttons->addStretch();
    buttons->addWidget(CmdClear);
    buttons->addWidget(CmdClose);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setAccessibleName(QStringLiteral("Status"));
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TxtFilter);
    layout->addWidget(LstHistory);
    layout->addWidget(LabelStatus);
    layout->addLayout(buttons);
    setTabOrder(TxtFilter, LstHistory);
    setTabOrder(LstHistory, ChkKeep);
    setTabOrder(ChkKeep, CmdClear);
    setTabOrder(CmdClear, CmdClose);
}

void FrmHistory::fillList()
{
    LstHistory->clear();
    const std::vector<calculator::HistoryEntry> &entries = m_keeper.history().entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const calculator::HistoryEntry &entry = entries[index];
        const QString answer =
            entry.answer.empty() ? noAnswerText() : shortened(entry.answer, kShownCharacters);
        auto *item =
            new QTreeWidgetItem(LstHistory, {shortened(entry.formula, kShownCharacters), answer});
        item->setData(0, kIndexRole, static_cast<qulonglong>(index));
        item->setToolTip(0, tooltipOf(entry.formula));
        item->setToolTip(1, tooltipOf(entry.answer));
        if (entry.answer.empty())
            item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    m_filtered.reset();
    applyFilter();
}

// Case does not matter, as it does not in the formulas themselves.
bool FrmHistory::matches(const calculator::HistoryEntry &entry, const QString &filter) const
{
    if (isAscii(filter)) {
        const QByteArray needle = filter.toLatin1();
        const std::string_view text(needle.constData(), std::size_t(needle.size()));
        return calculator::containsIgnoringAsciiCase(entry.formula, text) ||
               calculator::containsIgnoringAsciiCase(entry.answer, text);
    }
    return fromStd(entry.formula).contains(filter, Qt::CaseInsensitive) ||
           fromStd(entry.answer).contains(filter, Qt::CaseInsensitive);
}

// A filter that only grew while typing can only narrow the list: the rows already hidden stay
// hidden without being searched again.
void FrmHistory::applyFilter()
{
    const QString filter = TxtFilter->text().trimmed();
    const bool narrowing = m_filtered && filter.contains(*m_filtered);
    m_filtered = filter;
    for (int row = 0; row < LstHistory->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = LstHistory->topLevelItem(row);
        if (narrowing && item->isHidden())
            continue;
        const std::size_t index = item->data(0, kIndexRole).toULongLong();
        item->setHidden(!matches(m_keeper.history().entries()[index], filter));
    }
    selectNewestShown();
}

void FrmHistory::selectNewestShown()
{
    for (int row = LstHistory->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem *item = LstHistory->topLevelItem(row);
        if (!item->isHidden()) {
            LstHistory->setCurrentItem(item);
            LstHistory->scrollToItem(item);
            return;
        }
    }
    LstHistory->setCurrentItem(nullptr);
}

// The index of the selected entry in the history; -1 when none is selected.
int FrmHistory::selectedIndex() const
{
    const QTreeWidgetItem *item = LstHistory->currentItem();
    if (!item || item->isHidden() || !item->isSelected())
        return -1;
    const std::size_t index = item->data(0, kIndexRole).toULongLong();
    return index < m_keeper.history().size() ? static_cast<int>(index) : -1;
}

bool FrmHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (watched == LstHistory)
        return onListKey(key);
    if (watched == TxtFilter)
        return onFilterKey(key);
    return false;
}

bool FrmHistory::onListKey(const QKeyEvent &event)
{
    if (dialogs::isEnterKey(event.key())) {
        takeSelected();
        return true;
    }
    if (isCopyFormulaKey(event)) {
        copySelectedFormula();
        return true;
    }
    if (event.matches(QKeySequence::Copy)) {
        copySelectedAnswer();
        return true;
    }
    if (event.key() == Qt::Key_Delete) {
        removeSelected();
        return true;
    }
    return typeIntoFilter(event);
}

// Typing while the list has the focus goes to the filter box, so that the list narrows at
// once, as its place above the list promises.
bool FrmHistory::typeIntoFilter(const QKeyEvent &event)
{
    const bool plain = (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (!plain || event.text().isEmpty() || !event.text().front().isPrint())
        return false;
    TxtFilter->setFocus();
    TxtFilter->insert(event.text());
    return true;
}

// Typing in the filter and choosing go together: Enter takes the selected formula, Up and
// Down move through the list, and Ctrl+C copies the answer unless filter text is selected.
bool FrmHistory::onFilterKey(const QKeyEvent &event)
{
    if (dialogs::isEnterKey(event.key())) {
        takeSelected();
        return true;
    }
    if (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down || event.key() == Qt::Key_PageUp ||
        event.key() == Qt::Key_PageDown) {
        QKeyEvent forwarded(event.type(), event.key(), event.modifiers());
        QCoreApplication::sendEvent(LstHistory, &forwarded);
        return true;
    }
    if (isCopyFormulaKey(event) && !TxtFilter->hasSelectedText()) {
        copySelectedFormula();
        return true;
    }
    if (event.matches(QKeySequence::Copy) && !TxtFilter->hasSelectedText()) {
        copySelectedAnswer();
        return true;
    }
    return false;
}

// A formula longer than the history keeps (written by another program) would stall the
// formula box, and a shortened one would be a different formula: it is not taken, and the
// window says why. The window stays open beside the calculator, which takes the formula and
// the focus.
void FrmHistory::takeSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const std::string &formula = m_keeper.history().entries()[std::size_t(index)].formula;
    if (!calculator::recallable(formula)) {
        LabelStatus->setText(tooLongText(formula));
        return;
    }
    m_chosen = fromStd(formula);
    emit formulaChosen(m_chosen);
}

QString FrmHistory::tooLongText(const std::string &formula)
{
    return QStringLiteral("This formula has %L1 characters, more than the formula box takes "
                          "(%L2); it stays in the history.")
        .arg(qulonglong(calculator::characterCount(formula)))
        .arg(qulonglong(calculator::History::kMaxFormulaLength));
}

// A formula that gave no answer has nothing to copy: the clipboard keeps what it held.
void FrmHistory::copySelectedAnswer()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const std::string &answer = m_keeper.history().entries()[std::size_t(index)].answer;
    if (answer.empty()) {
        LabelStatus->setText(noAnswerCopiedText());
        return;
    }
    QGuiApplication::clipboard()->setText(fromStd(answer));
    LabelStatus->clear();
}

void FrmHistory::copySelectedFormula()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    QGuiApplication::clipboard()->setText(
        fromStd(m_keeper.history().entries()[std::size_t(index)].formula));
    LabelStatus->clear();
}

QString FrmHistory::noAnswerCopiedText()
{
    return QStringLiteral("This formula gave no answer, so the clipboard is left as it was. "
                          "Ctrl+Shift+C copies the formula.");
}

// The entry after the removed one is selected next, or the one before it at the end.
void FrmHistory::removeSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const int row = LstHistory->indexOfTopLevelItem(LstHistory->currentItem());
    m_keeper.remove(std::size_t(index));
    fillList();
    for (int next = row; next < LstHistory->topLevelItemCount(); ++next) {
        if (!LstHistory->topLevelItem(next)->isHidden()) {
            LstHistory->setCurrentItem(LstHistory->topLevelItem(next));
            return;
        }
    }
}

void FrmHistory::onClearClick()
{
    if (m_keeper.history().size() == 0 && m_keeper.keepsBetweenRuns())
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QStringLiteral("History"), QStringLiteral("Clear the whole history?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_keeper.clear();
    fillList();
}

void FrmHistory::onKeepToggled(bool keep)
{
    m_keeper.setKeepBetweenRuns(keep);
    historysettings::setKeepBetweenRuns(keep);
}

void FrmHistory::hideEvent(QHideEvent *event)
{
    historysettings::setWindowGeometry(saveGeometry());
    QDialog::hideEvent(event);
}

void FrmHistory::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    comeBackIfMinimised(*this, *event);
}

/*
 * Builds the dialog's widgets and hands back the text of the formula the user settled on. Picking
 * in the combo box only copies a stored formula into the line edit, and formula() reads the line
 * edit alone, so a stored formula can be edited before OK.
 */
#include "windows/plot/plotformuladialog.h"

#include "windows/plot/plotboxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PlotFormulaDialog::PlotFormulaDialog(const std::array<std::string, formulas::kSlotCount> &stored,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddFormula"));
    setWindowTitle(QStringLiteral("Add formula"));
    m_stored = new QComboBox(this);
    m_stored->setObjectName(QStringLiteral("StoredFormula"));
    m_stored->setAccessibleName(QStringLiteral("Stored formula"));
    // The blank entry at index 0 is what shows at first; the handler below ignores it, so choosing
    // it leaves the typed text alone.
    m_stored->addItem(QString());
    // Slot 0 and empty slots are left out, so an entry's index is not its slot: with only slots 2
    // and 5 filled, they sit at 1 and 2. The bare formula therefore travels as item data.
    for (std::size_t slot = 1; slot < stored.size(); ++slot)
        if (!stored[slot].empty())
            m_stored->addItem(
                QStringLiteral("#%1  %2").arg(slot).arg(QString::fromStdString(stored[slot])),
                QString::fromStdString(stored[slot]));
    m_typed = new QLineEdit(this);
    m_typed->setObjectName(QStringLiteral("NewFormula"));
    m_typed->setAccessibleName(QStringLiteral("Formula"));
    connect(m_stored, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            m_typed->setText(m_stored->itemData(index).toString());
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(plotboxes::captionFor(this, QStringLiteral("&Stored formula:"), m_stored),
                 m_stored);
    form->addRow(plotboxes::captionFor(this, QStringLiteral("&Formula:"), m_typed), m_typed);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_typed->setFocus();
}

QString PlotFormulaDialog::formula() const
{
    return m_typed->text().trimmed();
}

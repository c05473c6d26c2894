#pragma once

#include "formulas/formulastore.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QLineEdit;

// Asks for a further formula to plot: a stored one, picked by its slot, or one typed.
class PlotFormulaDialog : public QDialog
{
    Q_OBJECT
public:
    PlotFormulaDialog(const std::array<std::string, formulas::kSlotCount> &stored,
                      QWidget *parent = nullptr);

    QString formula() const;

private:
    QComboBox *m_stored = nullptr;
    QLineEdit *m_typed = nullptr;
};

#include "windows/frmformula.h"

FrmFormula::FrmFormula(formulas::FormulaStore &, engine::Engine &, QWidget *parent)
    : QDialog(parent)
{
}

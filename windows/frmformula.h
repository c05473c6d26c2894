#pragma once

#include "engine/engine.h"
#include "formulas/formulastore.h"

#include <QDialog>

class FrmFormula : public QDialog
{
    Q_OBJECT
public:
    FrmFormula(formulas::FormulaStore &store, engine::Engine &engine, QWidget *parent = nullptr);
};

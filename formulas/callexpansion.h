#pragma once

#include "engine/engine.h"
#include "formulas/formulastore.h"

#include <string>

namespace formulas {

// Replaces every call f(n,X,Y,Z) in a folded formula by the stored formula's answer:
// 'F( 1 2 )' -> '5' when slot 1 holds 'x+3'.
class FormulaCalls : public engine::CallStage
{
public:
    explicit FormulaCalls(const FormulaStore &store) : m_store(store) {}

    std::string CalculateFormula(const std::string &InputStr, engine::Engine &engine) override;

private:
    const FormulaStore &m_store;
};

} // namespace formulas

#include "formulas/callexpansion.h"
namespace formulas {
std::string FormulaCalls::CalculateFormula(const std::string &InputStr, engine::Engine &) { return InputStr; }
} // namespace formulas

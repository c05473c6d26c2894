#include "formulas/formulastore.h"
namespace formulas {
FormulaStore::FormulaStore(std::filesystem::path file) : m_file(std::move(file)) {}
bool FormulaStore::LoadFormula(engine::Reporter &) { return false; }
bool FormulaStore::SaveFormula(engine::Reporter &) const { return false; }
std::string FormulaStore::GetFormula(int16_t, int16_t, int16_t, int16_t, engine::Engine &) const { return "0"; }
bool dataFileExists(const std::filesystem::path &p) { std::error_code ec; return std::filesystem::is_regular_file(p, ec); }
} // namespace formulas

#pragma once

#include "engine/run.h"
#include "formulas/formulastore.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formulas {

// Replaces every call f(n,X,Y,Z) in a folded formula by the stored formula's answer:
// 'F( 1 2 )' -> '5' when slot 1 holds 'x+3'.
class FormulaCalls : public engine::CallStage
{
public:
    // How far stored formulas may call one another for one formula typed in.
    struct Bounds
    {
        // Stored formulas inside one another: far above real use (a chain through all 100
        // slots is 100 deep) and far below what the stack holds. Each level takes about 1 KiB
        // of stack (about 2.7 KiB with AddressSanitizer), so the deepest run fits even a 1 MiB
        // main-thread stack.
        int maxDepth = 500;
        // The work of all stored-formula runs together, in characters worked on (each run
        // counts, before it starts, its stored text with X, Y and Z put in, and kRunCost
        // more): about half a second of work at most, and a self-calling formula stops before
        // its copies fill memory.
        long maxWork = 2'000'000;
    };
    // What a run costs besides its text, so that many short runs count too.
    static constexpr long kRunCost = 20;

    explicit FormulaCalls(const FormulaStore &store) : m_store(store) {}
    FormulaCalls(const FormulaStore &store, Bounds bounds) : m_store(store), m_bounds(bounds) {}

    engine::Result CalculateFormula(std::string InputStr, engine::Run &run) override;

private:
    class Activation;
    struct CallValues;

    // Nothing, or the kind of failure that ends the formula, after its message.
    using MaybeFailure = std::optional<engine::FailureKind>;

    MaybeFailure admitRun(std::size_t length, engine::Run &run) const;
    MaybeFailure replaceCalls(std::vector<std::string_view> &tokens,
                              std::deque<std::string> &answers, engine::Run &run);
    MaybeFailure runStoredFormula(const CallValues &values, engine::Run &run,
                                  std::string &answer) const;
    MaybeFailure readCallValues(const std::vector<std::string_view> &tokens, std::size_t call,
                                std::size_t count, CallValues &values, engine::Run &run) const;

    const FormulaStore &m_store;
    Bounds m_bounds;
};

} // namespace formulas

#pragma once

#include "engine/engine.h"
#include "formulas/formulastore.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace formulas {

// Replaces every call f(n,X,Y,Z) in a folded formula by the stored formula's answer:
// 'F( 1 2 )' -> '5' when slot 1 holds 'x+3'.
class FormulaCalls : public engine::CallStage
{
public:
    explicit FormulaCalls(const FormulaStore &store) : m_store(store) {}

    std::string CalculateFormula(const std::string &InputStr, engine::Engine &engine) override;

    // Whether the latest formula worked out was stopped by the bounds below.
    bool stoppedLastRun() const { return m_stopped; }
    // Starts the bounds afresh for a formula about to be worked out.
    void startFormula()
    {
        m_nestedRuns = 0;
        m_stopped = false;
    }

    // Stored formulas inside one another, beyond which a run is stopped: far above real use
    // (a chain through all 100 slots is 100 deep) and far below what the stack holds. Each
    // level takes about 1 KiB of stack (about 2.7 KiB with AddressSanitizer), so the deepest
    // run fits even a 1 MiB main-thread stack.
    static constexpr int kMaxCallDepth = 500;
    // Stored formulas worked out for one formula typed in, beyond which the run is stopped:
    // slots that each call the next one twice multiply without ever going deep.
    static constexpr long kMaxNestedRuns = 100000;

private:
    class Activation;
    struct CallValues;

    bool admitRun(engine::Reporter &reporter);
    void stopEverything(engine::Reporter &reporter, const std::string &message);
    bool replaceCalls(std::vector<std::string_view> &tokens, std::deque<std::string> &answers,
                      engine::Engine &engine);
    bool readCallValues(const std::vector<std::string_view> &tokens, std::size_t call,
                        std::size_t count, CallValues &values, engine::Reporter &reporter) const;

    const FormulaStore &m_store;
    // Shared by the nested runs of one formula typed in; set afresh when such a run starts.
    int m_depth = 0;
    long m_nestedRuns = 0;
    bool m_stopped = false;
};

} // namespace formulas

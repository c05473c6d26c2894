#pragma once

#include "engine/run.h"
#include "files/datalocation.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "formulas/substitution.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace calculator {

// The trial values of X, Y and Z as texts, put into a formula exactly as they stand.
using formulas::Variables;

// What one evaluation gave: the answer text (empty when there is none), whether the bound
// on stored-formula work stopped it, and every message it showed, in order.
struct Evaluation
{
    std::string answer;
    bool cutShort = false;
    std::vector<engine::Failure> failures;
};

// One calculator: Ans, the stored formulas, the call stage on them, and where their messages
// go. Each formula is worked out by a run of its own. Every front end holds one.
class Calculator
{
public:
    using Bounds = formulas::FormulaCalls::Bounds;

    // Stored formulas in memory only, kept in no file.
    explicit Calculator(engine::Reporter &reporter, Bounds bounds = {});
    // dataFile: where the stored formulas are kept; nothing is read until the front end loads
    // them through store().
    Calculator(std::filesystem::path dataFile, engine::Reporter &reporter, Bounds bounds = {});
    // The stored formulas of location, read from its earlier copy while their file is missing.
    Calculator(const formulas::DataLocation &location, engine::Reporter &reporter,
               Bounds bounds = {});
    Calculator(const Calculator &) = delete;
    Calculator &operator=(const Calculator &) = delete;

    // A formula entered as in the main window's formula box: the answer comes back and becomes
    // Ans, also when it is empty.
    std::string enter(const std::string &formula);
    // The same, with what happened on the way.
    Evaluation enterFormula(const std::string &formula);

    // Worked out like enter, but Ans stays as it was.
    Evaluation evaluate(const std::string &formula);
    // The same, with the messages going to reporter instead (a collector, say).
    Evaluation evaluate(const std::string &formula, engine::Reporter &reporter);

    // The formula editor's Test: every X, Y and Z of formula, in either case, replaced by the
    // three texts as they stand, then worked out; Ans stays as it was.
    Evaluation evaluateWith(const std::string &formula, const Variables &values);
    Evaluation evaluateWith(const std::string &formula, const Variables &values,
                            engine::Reporter &reporter);

    const std::string &ans() const { return m_state.AnsText; }
    void setAns(const std::string &text) { m_state.AnsText = text; }
    // Ans back to "0", as at start-up and after the AC key.
    void resetAns();

    // Reads the stored formulas from their file; each failure is shown and given back.
    std::vector<engine::Failure> load() { return m_store.load(m_reporter); }
    // The same, with the messages going to reporter instead.
    std::vector<engine::Failure> load(engine::Reporter &reporter) { return m_store.load(reporter); }
    // The stored formulas are kept in file from now on, and start empty until loaded from it.
    void useDataFile(std::filesystem::path file);

    // Whether a well-formed formula may be worked out in one scan (on unless turned off). Off,
    // every formula goes through the stages, which are the reference the scan must equal.
    void setFastPath(bool on) { m_fastPath = on; }
    bool fastPath() const { return m_fastPath; }

    formulas::FormulaStore &store() { return m_store; }
    const formulas::FormulaStore &store() const { return m_store; }
    engine::Reporter &reporter() { return m_reporter; }

private:
    Evaluation run(const std::string &formula, engine::Reporter &reporter);

    engine::EngineState m_state;
    engine::Reporter &m_reporter;
    formulas::FormulaStore m_store;
    formulas::FormulaCalls m_calls;
    bool m_fastPath = true;
};

using formulas::substituteVariables;

} // namespace calculator

// Arbitrary bytes entered into two calculators side by side, one working out well-formed
// formulas in one scan and one through the stages only: the answers, the messages and Ans
// must be the same after every entry.
#include "engine/driver.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "fuzzstore.h"
#include "recordingreporter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What Ans may hold before the first entry: start-up, no answer, and the forms answers take.
constexpr std::array<const char *, 8> kAnsBefore{
    "0", "", "-5", "1.5E+20", "1E-05", "-2.5E-07", "0.333333333333333", "3.14159265358979"};

class Side
{
public:
    Side(bool fastPath, const std::string &ans) : m_calls(m_store), m_fastPath(fastPath)
    {
        fillCallingSlots(m_store);
        m_state.AnsText = ans;
    }

    // As the main window's Enter: a run of its own, and the answer becomes Ans.
    void enter(const std::string &formula)
    {
        engine::Run formulaRun(m_state, m_reporter, &m_calls);
        formulaRun.fastPath = m_fastPath;
        m_state.AnsText = engine::ContinousV2(formulaRun, formula);
    }

    const std::string &ans() const { return m_state.AnsText; }
    const RecordingReporter &reporter() const { return m_reporter; }
    void clearMessages() { m_reporter.messages.clear(); }

private:
    formulas::FormulaStore m_store;
    formulas::FormulaCalls m_calls;
    bool m_fastPath;
    engine::EngineState m_state;
    RecordingReporter m_reporter;
};

void compare(const std::string &formula, const Side &fast, const Side &stages)
{
    if (fast.ans() == stages.ans() && fast.reporter().messages == stages.reporter().messages)
        return;
    std::fprintf(stderr, "formula '%s': answer '%s' against '%s', %zu messages against %zu\n",
                 formula.c_str(), fast.ans().c_str(), stages.ans().c_str(),
                 fast.reporter().messages.size(), stages.reporter().messages.size());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string formula(reinterpret_cast<const char *>(data), size);
    const std::string ans = kAnsBefore[size % kAnsBefore.size()];
    Side fast(true, ans);
    Side stages(false, ans);
    // The second entry reads the first one's answer as Ans.
    for (int entry = 0; entry < 2; ++entry) {
        fast.enter(formula);
        stages.enter(formula);
        compare(formula, fast, stages);
        fast.clearMessages();
        stages.clearMessages();
    }
    return 0;
}

#include "engine/driver.h"
#include "engine/fastpath.h"

#include "recordingreporter.h"
#include "repeated.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Outcome
{
    std::string answer;
    std::vector<RecordingReporter::Message> messages;
};

Outcome throughTheStages(const std::string &formula, const std::string &ans)
{
    engine::EngineState state;
    state.AnsText = ans;
    RecordingReporter reporter;
    engine::Run formulaRun{state, reporter};
    formulaRun.fastPath = false;
    std::string answer = engine::ContinousV2(formulaRun, formula);
    return {answer, reporter.messages};
}

} // namespace

// The forms the one scan is for, with the points where the stages round to 15 digits: a
// bracket's answer goes back as text, a product is written out before it is added, "+" reads
// a sum so far through its text while "-" reads it as it is, and a lone token is its own
// answer, written as typed.
TEST(FastPath, WorksOutTypicalFormulasAsTheStagesDo)
{
    struct Case
    {
        const char *formula;
        const char *ans;
        const char *answer;
    } cases[] = {
        {"sin30+2^3*(4-1)/7", "0", "3.92857142857143"},
        {"12345*6789-1/3", "0", "83810204.6666667"},
        {"sqrt16+log100*2", "0", "8"},
        {"(1.5+2.25)*(3-0.5)^2", "0", "23.4375"},
        {"cos60-5c2/4", "0", "-1.99999999896372"},
        {"(pi)*2", "0", "6.28318530717959"},
        {"(pi*1)*2", "0", "6.28318530717958"},
        {"1/3*3", "0", "1"},
        {"(1/3)*3", "0", "0.999999999999999"},
        {"0.1+0.2-0.3", "0", "5.55111512312578E-17"},
        {"0.2-0.3+0.1", "0", "0"},
        {"007", "0", "007"},
        {"(5.)", "0", "5."},
        {"1e5", "0", "1E5"},
        {"-0", "0", "-0"},
        {"--5", "0", "5"},
        {"2*-3^2", "0", "18"},
        {"-2^2", "0", "4"},
        {"2^0.5^2", "0", "1.18920711500272"},
        {"2^3!", "0", "64"},
        {"2^3c2", "0", "8"},
        {"5c-2", "0", "0.0238095238095238"},
        {"sin30!", "0", "0.00651594163351399"},
        {"sin cos 0", "0", "0.0174524064372835"},
        {"sin-1.5", "0", "30"},
        {"tan-10", "0", "0"},
        {"COS-1 -0.5", "0", "120"},
        {"tan-1 1", "0", "45.0000000054331"},
        {"170!", "0", "7.25741561530799E+306"},
        {"12345678*123456789", "0", "1.52415776390794E+15"},
        {"1/3/100000", "0", "3.33333333333333E-06"},
        {"ans^2", "-5", "25"},
        {"2-ans", "-5", "7"},
        {"ans", "1.5E+20", "1.5E20"},
        {"ans*3", "1E-05", "3E-05"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(engine::fastAnswer(c.formula, c.ans), std::optional<std::string>(c.answer))
            << c.formula;
        const Outcome stages = throughTheStages(c.formula, c.ans);
        EXPECT_EQ(stages.answer, c.answer) << c.formula;
        EXPECT_TRUE(stages.messages.empty()) << c.formula;
    }
}

// Formulas near the edges of what the scan covers: whichever way they go, the answer and the
// messages are the stages' own.
TEST(FastPath, GivesWhatTheStagesGiveAtTheEdgesOfItsForms)
{
    const char *formulas[] = {
        "sin -1 0.5", "sin - 1",     "sin+-1", "sin-15",    "sin -10",  "sin--1",      "tan-1-1",
        "sinans",     "sin-ans",     "tans",   "2pi",       "pi2",      "2ans",        "ans2",
        "1e-5",       "1e",          "1.2.3",  ".",         "5.",       "5 5",         "2x",
        "5c",         "5c2c1",       "3!!",    "5!^2",      "3!c2",     "(3)!",        "2)+(3",
        "(1",         "1)",          "()",     "5+",        "-",        "+",           "+5",
        "-(5)",       "2*-sin30",    "1/0",    "(1/0)+2",   "0/5",      "sec90",       "sec(45+45)",
        "csc0",       "log0",        "sqrt-1", "-8^0.5",    "-8^1.5",   "0^-1",        "171!",
        "2.5!",       "5c6",         "5.5c2",  "cos-1 2",   "sin-1 -2", "1e200*1e200", "1e400",
        "2^1023*2-1", "f(1,2)",      "1,5",    "5\t5",      "cosec30",  "ccsc30",      "secsc",
        "acos1",      "SIN30+COS60", "  7  ",  "1 - + - 1", "5*--3",
    };
    for (const char *ans : {"0", "", "-1", "15", "1.5E+20", "-2.5E-07", "5 COS"}) {
        for (const char *formula : formulas) {
            engine::EngineState state;
            state.AnsText = ans;
            RecordingReporter reporter;
            engine::Run formulaRun{state, reporter};
            const std::string answer = engine::ContinousV2(formulaRun, formula);
            const Outcome stages = throughTheStages(formula, ans);
            EXPECT_EQ(answer, stages.answer) << formula << " with Ans " << ans;
            EXPECT_EQ(reporter.messages, stages.messages) << formula << " with Ans " << ans;
        }
    }
}

// However long or deep a formula, the scan works it out, and as the stages do: its bookkeeping
// grows with the formula instead of giving up at a size.
TEST(FastPath, WorksOutLongAndDeepFormulasAsTheStagesDo)
{
    const std::string sum = repeated("1+", 6000) + "1";
    const std::string nested = repeated("(", 40) + "2" + repeated(")", 40);
    const std::string waiting = repeated("sqrt", 70) + "16";
    const std::string mixed = repeated("(sin30+2^3*(4-1)/7)-", 700) + "1";
    for (const std::string &formula : {sum, nested, waiting, mixed}) {
        const Outcome stages = throughTheStages(formula, "0");
        ASSERT_FALSE(stages.answer.empty()) << formula.substr(0, 40);
        EXPECT_EQ(engine::fastAnswer(formula, "0"), std::optional<std::string>(stages.answer))
            << formula.substr(0, 40);
    }
    EXPECT_EQ(throughTheStages(sum, "0").answer, "6001");
    EXPECT_EQ(throughTheStages(nested, "0").answer, "2");
}

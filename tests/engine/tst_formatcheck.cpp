/*
 * Checks how ThirdCheck validates a spaced formula: it joins a sign to the number after it and
 * returns the text, or stops at the first violation with one message. The helper check runs each
 * input with its own reporter, state and run, so no message carries over between rows. One table
 * holds accepted inputs with their rewritten text, the other refused inputs with the exact message
 * and icon.
 */
#include "engine/formatcheck.h"

#include "recordingreporter.h"

#include <gtest/gtest.h>

using engine::ThirdCheck;

namespace {

struct Outcome
{
    // Empty when the input is refused, but also for an accepted lone "+", so failed has to be
    // checked separately.
    std::string text;
    bool failed;
    std::vector<RecordingReporter::Message> messages;
};

Outcome check(const std::string &input)
{
    RecordingReporter reporter;
    engine::EngineState state;
    engine::Run formula{state, reporter};
    engine::Result result = ThirdCheck(input, formula);
    // The messages reach the reporter while ThirdCheck runs, so they are copied out after it has
    // returned.
    return {result.text(), !result.ok(), reporter.messages};
}

} // namespace

TEST(ThirdCheck, AcceptsAndJoinsSigns)
{
    // Accepted does not mean that the formula can be worked out. "5 +" lacks its right operand and
    // "3 ! !" is refused later by Cacu, yet both pass here. A leading plus is dropped, so "+ 3"
    // becomes "3".
    struct Case
    {
        const char *input;
        const char *validated;
    } cases[] = {
        {"2 * - 3", "2 * -3"},
        {"( - 3 )", "( -3 )"},
        {"2 ^ - 1", "2 ^ -1"},
        {"+ 3", "3"},
        {"-3", "-3"},
        {"5 C 2", "5 C 2"},
        {"3 !", "3 !"},
        {"3 ! !", "3 ! !"},
        {"LOG 100", "LOG 100"},
        {"SIN SIN 30", "SIN SIN 30"},
        {"SQRT LOG 40", "SQRT LOG 40"},
        {"sin-1 1", "sin-1 1"},
        {"5 +", "5 +"},
        {"5 C", "5 C"},
        {"( ( 1 ) )", "( ( 1 ) )"},
        {"+", ""},
        {" 5", "5"},
        {"1E5 - 2", "1E5 - 2"},
    };
    for (const auto &c : cases) {
        Outcome outcome = check(c.input);
        EXPECT_FALSE(outcome.failed) << c.input;
        EXPECT_EQ(outcome.text, c.validated) << c.input;
        // An accepted formula must also be silent: a message without a failure would show here.
        EXPECT_TRUE(outcome.messages.empty()) << c.input;
    }
}

TEST(ThirdCheck, RefusesTheFirstViolationWithItsMessage)
{
    // The sign is joined before the token is judged, which is why "2 * - SIN 30" is refused for
    // "-SIN". In "( 5 5" the second 5 is reported and not the open bracket, so a bad token comes
    // before the bracket count.
    struct Case
    {
        const char *input;
        const char *message;
        // Expected per row, because it differs between operators: LOG, SQRT, C and ! report
        // without the information icon.
        bool icon;
    } cases[] = {
        {"5 5", "Wrong Format @ 5, must be a symbol before numbers", true},
        {"X + 1", "Wrong Format @ X, must be a symbol before numbers", true},
        {"2 * - SIN 30", "Wrong Format @ -SIN, must be a symbol before numbers", true},
        {"-( 2 + 3 )", "Wrong Format @ -(, must be a symbol before numbers", true},
        {"- - 3", "Wrong Format @ --, must be a symbol before numbers", true},
        {"5 SIN 30", "Wrong Format @ \"SIN\", must be a symbol before SIN", true},
        {"5 COS 30", "Wrong Format @ \"COS\", must be a symbol before COS", true},
        {"5 TAN 30", "Wrong Format @ \"TAN\", must be a symbol before TAN", true},
        {"5 LOG 2", "Wrong Format @ \"log\", must be a symbol before log", false},
        {"5 SQRT 2", "Wrong Format @ \"sqrt\", must be a symbol before sqrt", false},
        {"C 5", "Wrong Format @ \"C\", must be a number before C", false},
        {"! 5", "Wrong Format @ \"!\", must be a number before !", false},
        {"5 SEC 30", "Wrong Format & \"SEC\", must be a symbol before SEC", true},
        {"5 CSC 30", "Wrong Format & \"CSC\", must be a symbol before SEC", true},
        {"5 COT 30", "Wrong Format & \"COT\", must be a symbol before SEC", true},
        {"5 tan-1 1", "Wrong Format @ \"TAN-1\", must be a symbol before TAN-1", true},
        {"5 cos-1 1", "Wrong Format @ \"COS-1\", must be a symbol before COS-1", true},
        {"5 sin-1 1", "Wrong Format @ \"SIN-1\", must be a symbol before SIN-1", true},
        {"* 3", "Wrong Format @ \"*\", must be a number before *", true},
        {"/ 3", "Wrong Format @ \"/\", must be a number before /", true},
        {"^ 3", "Wrong Format @ \"^\", must be a number before ^", true},
        {") 1", "Wrong Format @ \")\", must be a number before close bracket", true},
        {"5 (", "Wrong Format @ \"(\", must be a symbol before open bracket", true},
        {"( )", "Wrong Format @ \")\", must be a number before close bracket", true},
        {"( 1 + 2", "Wrong Format @ Not the same amount of open / close Brackets", true},
        {"1 + 2 )", "Wrong Format @ Not the same amount of open / close Brackets", true},
        {"( 5 5", "Wrong Format @ 5, must be a symbol before numbers", true},
        // A sign with nothing after it to join is refused.
        {"5 * -", "Wrong Format @ \"-\", must be a number after -", true},
        {"-", "Wrong Format @ \"-\", must be a number after -", true},
    };
    for (const auto &c : cases) {
        Outcome outcome = check(c.input);
        EXPECT_TRUE(outcome.failed) << c.input;
        EXPECT_EQ(outcome.text, "") << c.input;
        // Exactly one message shows that checking ended at the first violation. The assertion also
        // guards the reads of messages[0] below.
        ASSERT_EQ(outcome.messages.size(), 1u) << c.input;
        // Compared character by character, so "@" against "&" and the quotation marks in a row
        // matter.
        EXPECT_EQ(outcome.messages[0].text, c.message) << c.input;
        EXPECT_EQ(outcome.messages[0].informationIcon, c.icon) << c.input;
    }
}

#include "engine/normaliser.h"

#include "engine/numbertext.h"
#include "engine/textreplace.h"

#include <string_view>

namespace engine {

namespace {

// Applied in this order after "ans" and "pi" have been written out. The order matters: "c" is
// set apart first and the four names that contain a c are put back together afterwards.
// Replacements standing in one group cannot overlap or make one another, so each group takes
// one pass.
void spaceTokens(std::string &text)
{
    replaceIn(text, "c", " c ");
    replaceEachIn(text, {{"!", " ! "},
                         {"log", " log "},
                         {"sqrt", " sqrt "},
                         {"-", " - "},
                         {"+", " + "},
                         {"*", " * "},
                         {"/", " / "},
                         {"(", " ( "},
                         {")", " ) "},
                         {"^", " ^ "}});
    replaceEachIn(text, {{"sin", " sin "}, {"tan", " tan "}});
    if (text.find('c') != std::string::npos) {
        replaceIn(text, "c os", " cos ");
        replaceIn(text, "c ot", " cot ");
        replaceIn(text, "se c", " sec ");
        replaceIn(text, "c s c", " csc ");
    }
    replaceIn(text, "f ( ", " f( ");
    replaceIn(text, ",", " ");
    replaceIn(text, "sin  - 1", " sin-1 ");
    replaceIn(text, "tan  - 1", " tan-1 ");
    replaceIn(text, "cos  - 1", " cos-1 ");
}

} // namespace

std::string Expand(std::string Formu, const std::string &AnsText)
{
    // An answer in exponent form goes in without a sign after its E, so that the spacing of
    // signs below cannot split it: 1.5E+20 as 1.5E20, 1E-05 as 0.00001.
    replaceIn(Formu, "ans", withoutExponentSign(AnsText));
    replaceIn(Formu, "pi", kPiDigits);
    spaceTokens(Formu);
    return Formu;
}

} // namespace engine

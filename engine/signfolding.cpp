#include "engine/signfolding.h"

#include "engine/language.h"
#include "engine/textreplace.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

void trimIn(std::string &text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

// Spaces the signs, trims, drops a leading plus and folds each sign pair until none is left
// of its kind.
void spaceAndFold(std::string &text)
{
    replaceEachIn(text, {{"+", " + "}, {"-", " - "}});
    trimIn(text);
    if (text.starts_with("+ "))
        text.erase(0, 2);
    replaceUntilStableIn(text, "  ", " ");
    replaceUntilStableIn(text, "- - ", "+ ");
    replaceUntilStableIn(text, "+ + ", "+ ");
    replaceUntilStableIn(text, "+ - ", "- ");
    replaceUntilStableIn(text, "- + ", "- ");
}

bool hasSignPair(const std::string &text)
{
    for (std::string_view pair : {"- + ", "+ - ", "- - ", "+ + "})
        if (text.find(pair) != std::string::npos)
            return true;
    return false;
}

// Each inverse as the folding leaves it when typed with any spacing ('SIN - 1'), and its name:
// made once from the language's spellings.
const std::vector<std::pair<std::string, std::string_view>> &inverseJoins()
{
    static const std::vector<std::pair<std::string, std::string_view>> joins = [] {
        std::vector<std::pair<std::string, std::string_view>> made;
        for (const Operator &op : kLanguage)
            if (const Operator *inverse = inverseOf(op))
                made.emplace_back(upperCase(op.spelling) + " - 1", inverse->spelling);
        return made;
    }();
    return joins;
}

} // namespace

std::string SecondCheck(std::string InputStr)
{
    // A later fold can leave a pair that an earlier one handles; the whole procedure is then
    // applied again to its own text. Each round removes at least one sign, so this ends.
    std::string &text = InputStr;
    spaceAndFold(text);
    bool appliedAgain = false;
    while (hasSignPair(text)) {
        spaceAndFold(text);
        appliedAgain = true;
    }
    upperCaseIn(text);
    for (const auto &[spaced, name] : inverseJoins())
        replaceIn(text, spaced, name);
    // The outer application upper-cases once more what the inner one returned.
    if (appliedAgain)
        upperCaseIn(text);
    return std::move(text);
}

} // namespace engine

#include "engine/signfolding.h"

#include "engine/textreplace.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

std::string trimmed(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Spaces the signs, trims, drops a leading plus and folds each sign pair until none is left
// of its kind.
std::string spaceAndFold(const std::string &input)
{
    std::string text = input;
    replaceEachIn(text, {{"+", " + "}, {"-", " - "}});
    text = trimmed(text);
    if (text.starts_with("+ "))
        text.erase(0, 2);
    replaceUntilStableIn(text, "  ", " ");
    replaceUntilStableIn(text, "- - ", "+ ");
    replaceUntilStableIn(text, "+ + ", "+ ");
    replaceUntilStableIn(text, "+ - ", "- ");
    replaceUntilStableIn(text, "- + ", "- ");
    return text;
}

bool hasSignPair(const std::string &text)
{
    for (std::string_view pair : {"- + ", "+ - ", "- - ", "+ + "})
        if (text.find(pair) != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string SecondCheck(const std::string &InputStr)
{
    // A later fold can leave a pair that an earlier one handles; the whole procedure is then
    // applied again to its own text. Each round removes at least one sign, so this ends.
    std::string text = spaceAndFold(InputStr);
    bool appliedAgain = false;
    while (hasSignPair(text)) {
        text = spaceAndFold(text);
        appliedAgain = true;
    }
    text = upperCase(text);
    replaceIn(text, "SIN - 1", "sin-1");
    replaceIn(text, "TAN - 1", "tan-1");
    replaceIn(text, "COS - 1", "cos-1");
    // The outer application upper-cases once more what the inner one returned.
    return appliedAgain ? upperCase(text) : text;
}

} // namespace engine

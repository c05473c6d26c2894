/*
 * Puts the texts for X, Y and Z into a formula, and predicts the resulting length in one pass
 * without building it.
 */
#include "formulas/substitution.h"

#include "engine/textreplace.h"

namespace formulas {

namespace {

constexpr std::array<const char *, 3> kVariableNames = {"X", "Y", "Z"};

} // namespace

std::string substituteVariables(std::string_view formula, const Variables &values)
{
    std::string text = engine::upperCase(formula);
    // The order shows when a value itself holds a variable letter: with X as "Y" and Y as "2", the
    // formula "X" becomes "Y" and then "2". Values go in after the upper-casing, so their own case
    // is kept.
    for (std::size_t index = 0; index < values.size(); ++index)
        engine::replaceIn(text, kVariableNames[index], values[index]);
    return text;
}

std::size_t substitutedLength(std::string_view formula, const Variables &values)
{
    std::size_t length = 0;
    for (const char c : formula) {
        switch (c) {
        case 'X':
        case 'x':
            length += values[0].size();
            break;
        case 'Y':
        case 'y':
            length += values[1].size();
            break;
        case 'Z':
        case 'z':
            length += values[2].size();
            break;
        default:
            ++length;
        }
    }
    return length;
}

} // namespace formulas

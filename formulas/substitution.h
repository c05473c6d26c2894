#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace formulas {

// The values of X, Y and Z as texts, put into a formula exactly as they stand.
using Variables = std::array<std::string, 3>;

// formula upper-cased, with every X, then every Y, then every Z replaced by the texts of
// values in that order. The one rule both a stored-formula call and the editor's Test follow.
std::string substituteVariables(std::string_view formula, const Variables &values);

// How long substituteVariables(formula, values) is, counted without making it; exact for
// values without the letters X, Y and Z (the numbers a call passes).
std::size_t substitutedLength(std::string_view formula, const Variables &values);

} // namespace formulas

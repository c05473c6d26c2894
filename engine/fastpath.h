#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The answer of a well-formed formula, worked out in one left-to-right scan of the text as
// typed, exactly as the stages would work it out; AnsText is what "ans" stands for. Nothing
// when the formula is not one of the forms the scan covers, or when working it out would show
// a message: the stages then take the formula from the start. Shows nothing, changes nothing.
std::optional<std::string> fastAnswer(std::string_view typed, const std::string &AnsText);

} // namespace engine

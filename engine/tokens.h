#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits at every single space, as views into text: doubled spaces give empty entries, and so
// do spaces at either end; the empty text gives no entries at all.
std::vector<std::string_view> splitViewsAtSpaces(std::string_view text);

// The non-empty entries joined by single spaces.
std::string joinNonEmpty(const std::vector<std::string_view> &tokens);

} // namespace engine

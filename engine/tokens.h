#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How many entries splitting text at every single space gives.
size_t countEntries(std::string_view text);

// Hands take each entry of text split at every single space, in order, as views into text:
// doubled spaces give empty entries, and so do spaces at either end; the empty text gives
// none at all.
template <class Take> void forEachEntry(std::string_view text, Take take)
{
    if (text.empty())
        return;
    size_t from = 0;
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', from)) {
        take(text.substr(from, at - from));
        from = at + 1;
    }
    take(text.substr(from));
}

// The same entries in a list.
std::vector<std::string_view> splitViewsAtSpaces(std::string_view text);

// The non-empty entries joined by single spaces.
std::string joinNonEmpty(const std::vector<std::string_view> &tokens);

} // namespace engine

/*
 * Counts, lists and rejoins the entries of a text cut at every single space; splitting keeps empty
 * entries, joining drops them.
 */
#include "engine/tokens.h"

namespace engine {

size_t countEntries(std::string_view text)
{
    if (text.empty())
        return 0;
    // Two spaces in a row, as in "1  +", make three entries, the middle one empty.
    size_t spaces = 0;
    for (char c : text)
        spaces += c == ' ';
    return spaces + 1;
}

std::vector<std::string_view> splitViewsAtSpaces(std::string_view text)
{
    std::vector<std::string_view> tokens;
    tokens.reserve(countEntries(text));
    forEachEntry(text, [&tokens](std::string_view token) { tokens.push_back(token); });
    return tokens;
}

std::string joinNonEmpty(const std::vector<std::string_view> &tokens)
{
    // An upper bound, with one space counted per token, so the buffer never grows.
    size_t size = 0;
    for (std::string_view token : tokens)
        size += token.size() + 1;
    std::string out;
    out.reserve(size);
    for (std::string_view token : tokens) {
        if (token.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += token;
    }
    return out;
}

} // namespace engine

#include "engine/tokens.h"

namespace engine {

std::vector<std::string_view> splitViewsAtSpaces(std::string_view text)
{
    std::vector<std::string_view> tokens;
    if (text.empty())
        return tokens;
    size_t spaces = 0;
    for (char c : text)
        spaces += c == ' ';
    tokens.reserve(spaces + 1);
    size_t from = 0;
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', from)) {
        tokens.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    tokens.push_back(text.substr(from));
    return tokens;
}

std::string joinNonEmpty(const std::vector<std::string_view> &tokens)
{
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

#include "engine/tokens.h"

namespace engine {

std::vector<std::string> splitAtSpaces(std::string_view text)
{
    std::vector<std::string> tokens;
    if (text.empty())
        return tokens;
    size_t spaces = 0;
    for (char c : text)
        spaces += c == ' ';
    tokens.reserve(spaces + 1);
    size_t from = 0;
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', from)) {
        tokens.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    tokens.emplace_back(text.substr(from));
    return tokens;
}

std::string joinNonEmpty(const std::vector<std::string> &tokens)
{
    std::string out;
    for (const std::string &token : tokens) {
        if (token.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += token;
    }
    return out;
}

} // namespace engine

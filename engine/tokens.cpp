#include "engine/tokens.h"

namespace engine {

namespace {

template <class Token> std::vector<Token> split(std::string_view text)
{
    std::vector<Token> tokens;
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

template <class Token> std::string join(const std::vector<Token> &tokens)
{
    size_t size = 0;
    for (const Token &token : tokens)
        size += token.size() + 1;
    std::string out;
    out.reserve(size);
    for (const Token &token : tokens) {
        if (token.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += token;
    }
    return out;
}

} // namespace

std::vector<std::string> splitAtSpaces(std::string_view text)
{
    return split<std::string>(text);
}

std::vector<std::string_view> splitViewsAtSpaces(std::string_view text)
{
    return split<std::string_view>(text);
}

std::string joinNonEmpty(const std::vector<std::string> &tokens)
{
    return join(tokens);
}

std::string joinNonEmpty(const std::vector<std::string_view> &tokens)
{
    return join(tokens);
}

} // namespace engine

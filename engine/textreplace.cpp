#include "engine/textreplace.h"

#include <cctype>

namespace engine {

std::string replaceAll(std::string_view text, std::string_view find, std::string_view by)
{
    if (find.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out.append(by);
        from = at + find.size();
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

std::string replaceUntilStable(std::string_view text, std::string_view find, std::string_view by)
{
    std::string current = replaceAll(text, find, by);
    for (;;) {
        std::string next = replaceAll(current, find, by);
        if (next == current)
            return current;
        current = std::move(next);
    }
}

std::string upperCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace engine

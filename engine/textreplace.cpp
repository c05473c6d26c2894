#include "engine/textreplace.h"

namespace engine {

namespace {

// Builds the replaced text from the first occurrence at on. The size is counted first, so
// that a text that grows (by the digits of pi, say) is written into one buffer.
std::string replacedFrom(std::string_view text, size_t at, std::string_view find,
                         std::string_view by)
{
    size_t count = 0;
    for (size_t next = at; next != std::string_view::npos;
         next = text.find(find, next + find.size()))
        ++count;
    std::string out;
    out.reserve(text.size() - count * find.size() + count * by.size());
    size_t from = 0;
    for (; at != std::string_view::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out.append(by);
        from = at + find.size();
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

} // namespace

std::string replaceAll(std::string_view text, std::string_view find, std::string_view by)
{
    size_t at = find.empty() ? std::string_view::npos : text.find(find);
    if (at == std::string_view::npos)
        return std::string(text);
    return replacedFrom(text, at, find, by);
}

void replaceIn(std::string &text, std::string_view find, std::string_view by)
{
    size_t at = find.empty() ? std::string::npos : text.find(find);
    if (at != std::string::npos)
        text = replacedFrom(text, at, find, by);
}

void replaceEachIn(std::string &text, std::span<const Replacement> group)
{
    bool firsts[256] = {};
    bool anyFind = false;
    for (const Replacement &r : group) {
        if (r.find.empty())
            continue; // an empty find text occurs nowhere, as with replaceAll
        firsts[static_cast<unsigned char>(r.find.front())] = true;
        anyFind = true;
    }
    if (!anyFind)
        return;
    std::string out;
    size_t copiedUpTo = 0;
    const std::string_view view = text; // unchanged until the loop ends
    const auto *bytes = reinterpret_cast<const unsigned char *>(view.data());
    for (size_t at = 0; at < view.size();) {
        while (at < view.size() && !firsts[bytes[at]])
            ++at; // the long stretches without any find text's first character
        if (at == view.size())
            break;
        const Replacement *match = nullptr;
        for (const Replacement &r : group) {
            if (!r.find.empty() && view.substr(at, r.find.size()) == r.find) {
                match = &r;
                break;
            }
        }
        if (!match) {
            ++at;
            continue;
        }
        if (copiedUpTo == 0 && out.empty())
            out.reserve(text.size() * 2);
        out.append(view, copiedUpTo, at - copiedUpTo).append(match->by);
        at += match->find.size();
        copiedUpTo = at;
    }
    if (copiedUpTo == 0)
        return;
    out.append(text, copiedUpTo, std::string::npos);
    text = std::move(out);
}

std::string replaceUntilStable(std::string_view text, std::string_view find, std::string_view by)
{
    std::string current(text);
    replaceUntilStableIn(current, find, by);
    return current;
}

void replaceUntilStableIn(std::string &text, std::string_view find, std::string_view by)
{
    // Each round makes the text shorter, so the rounds end; a run of k copies needs about
    // log k rounds.
    for (size_t before = text.size() + 1; text.size() < before;) {
        before = text.size();
        replaceIn(text, find, by);
    }
}

bool equalsUpperCase(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

std::string upperCase(std::string_view text)
{
    std::string out(text);
    upperCaseIn(out);
    return out;
}

void upperCaseIn(std::string &text)
{
    // Without a branch, so that the compiler can work on many characters at once.
    for (char &c : text)
        c = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 32 : 0));
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace engine

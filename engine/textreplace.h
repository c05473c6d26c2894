#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Replaces every occurrence of find, scanning left to right without overlap, characters
// compared exactly. One pass over the text.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view by);

// The same, on the text in place; a text without find is left untouched, at no cost.
void replaceIn(std::string &text, std::string_view find, std::string_view by);

struct Replacement
{
    std::string_view find;
    std::string_view by;
};

// Several replace-alls in one pass: at each place the first find text that matches is
// replaced. Gives the same text as replacing each in turn only when no two find texts can
// overlap and no replacement makes a find text of the group appear.
void replaceEachIn(std::string &text, std::span<const Replacement> group);
inline void replaceEachIn(std::string &text, std::initializer_list<Replacement> group)
{
    replaceEachIn(text, std::span(group.begin(), group.size()));
}

// Replaces find by "by" again and again until the text no longer changes; "by" must be
// shorter than find, so this ends.
std::string replaceUntilStable(std::string_view text, std::string_view find, std::string_view by);
void replaceUntilStableIn(std::string &text, std::string_view find, std::string_view by);

// Case of ASCII letters only, whatever the locale; other bytes unchanged.
std::string upperCase(std::string_view text);
void upperCaseIn(std::string &text);
std::string lowerCase(std::string_view text);

// One character's ASCII class and case, whatever the locale (a Turkish one lower-cases "I" to
// a dotless i that no byte holds, so the C library leaves it as it is).
inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline char lowerCaseOf(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text, upper-cased, equals upper; without making the upper-cased copy.
bool equalsUpperCase(std::string_view text, std::string_view upper);

} // namespace engine

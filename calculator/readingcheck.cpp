/*
 * Scans a formula's text to tell whether the digits put in for X would join what stands beside
 * them: '2X' at 3 reads '23', where '2(X)' keeps 3 a number of its own. The scans judge an X by
 * its nearest non-blank neighbours, with 0 standing for an end of the text. PointEvaluator
 * compares the answers of the plain and the bracketed formula, and skips that for an X without a
 * sign where both are found to read alike.
 */
#include "calculator/readingcheck.h"

#include "engine/textreplace.h"

#include <cstddef>
#include <string_view>

namespace calculator {

namespace {

bool isX(char c)
{
    return c == 'x' || c == 'X';
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r'); // the C locale's white space
}

// The nearest character before position that is not blank; 0 at the start.
char before(const std::string &text, std::size_t position)
{
    while (position > 0)
        if (!isBlank(text[--position]))
            return text[position];
    return 0;
}

// The nearest character after position that is not blank; 0 at the end.
char after(const std::string &text, std::size_t position)
{
    while (++position < text.size())
        if (!isBlank(text[position]))
            return text[position];
    return 0;
}

// An X with only brackets, commas or the text's ends around it has nothing to join: 'f(X,2)'
// passes, '(X+1)' fails on its right side.
bool standsAlone(const std::string &formula, std::size_t position)
{
    const char left = before(formula, position), right = after(formula, position);
    return (left == 0 || left == '(' || left == ',') &&
           (right == 0 || right == ')' || right == ',');
}

} // namespace

// '2X+f(X)' becomes '2(X)+f(X)'. The result is empty, not the formula, when no X needed brackets.
std::string withXAsOneNumber(const std::string &formula)
{
    std::string result;
    bool changed = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (isX(formula[i]) && !standsAlone(formula, i)) {
            result += "(X)";
            changed = true;
        } else {
            result += formula[i];
        }
    }
    return changed ? result : std::string();
}

// Blanks are skipped, so '2 X' counts like '2X'.
bool xFollowsDigit(const std::string &formula)
{
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (!isX(formula[i]))
            continue;
        const char left = before(formula, i);
        if (engine::isAsciiDigit(left) || left == '.')
            return true;
    }
    return false;
}

namespace {

// The letters that end right before position, blanks aside, in lower case.
std::string wordBefore(const std::string &text, std::size_t position)
{
    while (position > 0 && isBlank(text[position - 1]))
        --position;
    std::string word;
    while (position > 0 && engine::isAsciiLetter(text[position - 1]))
        word.insert(word.begin(), engine::lowerCaseOf(text[--position]));
    return word;
}

// A function's operand: 'sin 3' reads as 'sin (3)'.
bool followsFunctionName(const std::string &formula, std::size_t position)
{
    // The whole run of letters must match: 'Xsin X' gives 'xsin', which is no name here.
    static constexpr std::string_view kNames[] = {"log", "sqrt", "sin", "cos",
                                                  "tan", "sec",  "csc", "cot"};
    const std::string word = wordBefore(formula, position);
    for (const std::string_view name : kNames)
        if (word == name)
            return true;
    return false;
}

} // namespace

// False is the cautious result: it only costs PointEvaluator a second evaluation at each X.
bool unsignedXReadsAlike(const std::string &formula)
{
    static constexpr std::string_view kBefore = "(,+-*/^", kAfter = "),+-*/^!";
    bool inCall = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if ((c == 'f' || c == 'F') && after(formula, i) == '(')
            inCall = true;
        else if (c == ')')
            inCall = false; // a call's values end at the first closing bracket
        if (!isX(c) || standsAlone(formula, i))
            continue;
        const char left = before(formula, i), right = after(formula, i);
        const bool operand = left == 0 || kBefore.find(left) != std::string_view::npos ||
                             followsFunctionName(formula, i);
        // Within a call only an X standing alone passes. Elsewhere '2X' fails on its left and 'X2'
        // on its right.
        if (inCall || !operand || (right != 0 && kAfter.find(right) == std::string_view::npos))
            return false;
    }
    return true;
}

// Every X is replaced, without brackets, so '2X' with '-3' shows as '2-3'.
std::string readingWith(const std::string &formula, const std::string &text)
{
    std::string result;
    for (const char c : formula) {
        if (isX(c))
            result += text;
        else
            result += c;
    }
    return result;
}

} // namespace calculator

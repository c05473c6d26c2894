#pragma once

#include <string>

// X goes into a formula as its digits, as a stored formula's call puts it in, and so its
// digits can join the text around them: 1-X^2 at X=-2 reads 1--2^2, which is 5, and 2X at 3
// reads 23. Put in as one number, (X), the same formula gives -3 and no answer. Plots and
// tables keep the first reading and tell the user where the second one differs.
namespace plot {

// formula with every X that does not stand alone written as (X); empty when every X stands
// alone between brackets, commas or the ends of the formula (f(1,X), tan(X)), where no point
// can read differently.
std::string withXAsOneNumber(const std::string &formula);

// Some X comes right after a digit or a point, blanks aside ('2X', '1.X'): its digits become
// part of that number, which X as one number cannot be.
bool xFollowsDigit(const std::string &formula);

// Every X that does not stand alone has an operator, a bracket or (before it) a function's
// name on either side, blanks aside, and lies outside the values of a call f(n,X,Y,Z): there
// X's digits without a sign read as (X) does, since the brackets around one number are worked
// out to that number, and only a negative X needs the second reading.
bool unsignedXReadsAlike(const std::string &formula);

// formula as it reads at one X: every X, in either case, replaced by text, all else as typed.
std::string readingWith(const std::string &formula, const std::string &text);

} // namespace plot

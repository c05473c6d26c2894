#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Every way a calculation can fail, with the number the user sees (0 for the failures that
// have none), the message shown when it happens and the explanation the help window's
// error-code lookup and `quorvane-cli --explain` give. A new code is one new row.
enum class CalcError : int16_t {
    ReciprocalOfZero = 1,    // SEC 90, CSC 0, COT 0
    ChooseMoreThanAll = 2,   // n C r with r greater than n
    LogOfNonPositive = 3,    // LOG of 0 or below
    RootOfNegative = 4,      // SQRT of a negative number; a negative base to a power below 1
    ChooseNotWhole = 5,      // n C r with n or r not whole
    InverseAboveOne = 6,     // SIN-1 or COS-1 of more than 1
    FactorialNotNatural = 7, // ! of a negative or fractional number
    UnreadableOperand = -1,  // an operator met an operand that is not a number
    InfiniteResult = -2,     // the result lies outside the double range
    NoRealValue = -3,        // the result has no real value
    FactorialTooLarge = -4,  // a factorial beyond 170!
};

struct CatalogueEntry
{
    CalcError error;
    int16_t number; // 0: no number is shown to the user
    std::string_view message;
    std::string_view explanation;
};

// The whole table, numbered codes first.
std::span<const CatalogueEntry> errorCatalogue();

const CatalogueEntry &catalogueEntry(CalcError error);

// The entry of a numbered code the user can look up; nothing for any other number.
const CatalogueEntry *numberedEntry(int code);

// The message shown when error happens.
std::string errorMessage(CalcError error);

// What the lookup answers for code: its explanation, or "ErrorCode #<code> not in library".
std::string explanationOfCode(int code);

} // namespace engine

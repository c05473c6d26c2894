#include "engine/errorcatalogue.h"

#include <array>

namespace engine {

namespace {

constexpr std::string_view kNumberedMessage = "Error during calculation ErrCode #";
constexpr std::string_view kNumberedMessageEnd =
    " Please right click on blank space of the main form for help";

constexpr std::array<CatalogueEntry, 11> kCatalogue{{
    {CalcError::ReciprocalOfZero, 1, {}, "ErrorCode #1 cot 0 or sec 90 or csc 0, division by 0"},
    {CalcError::ChooseMoreThanAll, 2, {}, "ErrorCode #2 nCr, r is greater than n"},
    {CalcError::LogOfNonPositive, 3, {}, "ErrorCode #3 LOG, negative number"},
    {CalcError::RootOfNegative, 4, {}, "ErrorCode #4 cannot find the root of a negative number"},
    {CalcError::ChooseNotWhole, 5, {}, "ErrorCode #5 nCr, n or r is not a integer"},
    {CalcError::InverseAboveOne,
     6,
     {},
     "ErrorCode #6 SinCosTan-1, followed by a integer greater than 1"},
    {CalcError::FactorialNotNatural,
     7,
     {},
     "ErrorCode #7 ! function, Negative number or Not a integer"},
    {CalcError::UnreadableOperand, 0,
     "Error during calculation: an operator has no number to work on. Put a factorial that "
     "another operator follows in brackets, as in (3!)! or (5!)^2",
     "An operator found no number where it needs one."},
    {CalcError::InfiniteResult, 0,
     "Error during calculation: the result is infinite or too large for the calculator",
     "The result lies beyond the largest number the calculator holds (about 1.8E+308)."},
    {CalcError::NoRealValue, 0, "Error during calculation: the result has no real value",
     "The result has no real value, as a root of a negative number has none."},
    {CalcError::FactorialTooLarge, 0,
     "Error during calculation: factorials beyond 170! are too large for the calculator",
     "170! is the largest factorial the calculator holds."},
}};

} // namespace

std::span<const CatalogueEntry> errorCatalogue()
{
    return kCatalogue;
}

const CatalogueEntry &catalogueEntry(CalcError error)
{
    for (const CatalogueEntry &entry : kCatalogue)
        if (entry.error == error)
            return entry;
    return kCatalogue.front(); // every CalcError has its row
}

const CatalogueEntry *numberedEntry(int code)
{
    for (const CatalogueEntry &entry : kCatalogue)
        if (entry.number != 0 && entry.number == code)
            return &entry;
    return nullptr;
}

std::string errorMessage(CalcError error)
{
    const CatalogueEntry &entry = catalogueEntry(error);
    // The numbered codes all say the same, with their number in it.
    if (entry.number != 0)
        return std::string(kNumberedMessage) + std::to_string(entry.number) +
               std::string(kNumberedMessageEnd);
    return std::string(entry.message);
}

std::string explanationOfCode(int code)
{
    if (const CatalogueEntry *entry = numberedEntry(code))
        return std::string(entry->explanation);
    return "ErrorCode #" + std::to_string(code) + " not in library";
}

} // namespace engine

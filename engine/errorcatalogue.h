#pragma once

#include "engine/reporter.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every way a formula, a stored-formula call or the store can fail. Each kind has one row in
// the catalogue: the number the user sees (0 for the kinds that have none), the message shown
// when it happens (empty for the kinds that follow a message already shown) and the
// explanation. The arguments a message takes (%1, %2, ...) are named beside each kind.
enum class FailureKind : uint8_t {
    NothingToWorkOut, // an empty formula, or one of blanks: no message

    // The format check refused a token.
    MisplacedCombinationOrFactorial, // %1 "C" or "!", with no number before it
    MisplacedLogOrRoot,              // %1 "log" or "sqrt", after a number
    MisplacedArithmetic,             // %1 "/", "*" or "^", with no number before it
    MisplacedReciprocal,             // %1 "SEC", "CSC" or "COT", after a number
    MisplacedTrigonometric,          // %1 "SIN", "COS", "TAN" or an inverse, after a number
    MisplacedOpenBracket,            // a "(" after a number
    MisplacedCloseBracket,           // a ")" with no number before it
    MisplacedNumber,                 // %1 the token as written: a number after a number, or
                                     // a token that is no number and no symbol
    TrailingSign,                    // a "-" with nothing after it
    UnbalancedBrackets,              // more "(" than ")" or the other way round

    // A stored-formula call.
    MalformedCall,       // f() with fewer than 2 or more than 4 values
    NoSuchFormula,       // %1 the slot number as written, %2 the number of stored formulas
    CallValueOutOfRange, // %1 a value of X, Y or Z as written, beyond 16 bits
    CallsTooDeep,        // %1 the bound: calls nested deeper than it
    CallsTooMuchWork,    // %1 the bound: calls that work on more characters than it
    CallsStopped,        // a bound stopped the calls earlier in this formula: no message

    NoClosingBracket, // a "(" without a ")" after it

    // The calculation errors; the first seven have numbers the help window explains.
    ReciprocalOfZero,    // SEC 90, CSC 0, COT 0
    ChooseMoreThanAll,   // n C r with r greater than n
    LogOfNonPositive,    // LOG of 0 or below
    RootOfNegative,      // SQRT of a negative number; a negative base to a power below 1
    ChooseNotWhole,      // n C r with n or r not whole
    InverseAboveOne,     // SIN-1 or COS-1 of more than 1
    FactorialNotNatural, // ! of a negative or fractional number
    UnreadableOperand,   // an operator met an operand that is not a number
    InfiniteResult,      // the result lies outside the double range
    NoRealValue,         // the result has no real value
    FactorialTooLarge,   // a factorial beyond 170!

    DividedByZero, // "/ 0 Error" in this stretch
    Aborted,       // a division by zero earlier in this formula: no message

    // The store and its file.
    TextPastLastSlot,         // %1 the file, %2 the number of slots, %3 the first line past
    UnreadableNotReplaced,    // %1 the file, %2 why it cannot be read
    FormulaChangedElsewhere,  // %1 the slot, %2 the file
    FormulasChangedElsewhere, // %1 the slots, "3, 7", %2 the file
    NotLoaded,                // %1 the file, %2 why it cannot be read
    NotSaved,                 // %1 the file, %2 why it cannot be written
    SlotHoldsLineBreak,       // %1 the slot, %2 the file
    SlotOutsideCodePage,      // %1 the slot, %2 the file, %3 the characters refused
    FormulasTooLongToSave,    // %1 the slots, "2 to 36, 40", %2 the file, %3 its limit in MB,
                              // %4 the length every formula fits in
    ReadFromEarlierCopy,      // %1 the copy read, %2 the file saved to

    // The formula history and its file.
    HistoryFormulaNotKept, // %1 the longest formula kept, "100,000"
    HistoryFileCutShort,   // %1 the file, %2 its limit in MB
    HistoryFileUnusable,   // %1 the file, %2 why it cannot be used; the last kind
};

// One row for each kind, in their order: a new kind goes before the last one, or becomes the
// last one here.
inline constexpr std::size_t kFailureKindCount =
    static_cast<std::size_t>(FailureKind::HistoryFileUnusable) + 1;

struct CatalogueEntry
{
    FailureKind kind;
    int16_t number; // 0: no number is shown to the user
    bool informationIcon;
    std::string_view message;
    std::string_view explanation;
};

// The whole table, in the order of the kinds.
std::span<const CatalogueEntry> errorCatalogue();

const CatalogueEntry &catalogueEntry(FailureKind kind);

// The entry of a numbered code the user can look up; nothing for any other number.
const CatalogueEntry *numberedEntry(int code);

// The message of kind with its arguments put in (a numbered kind's carries its number); empty
// for the kinds that show none.
std::string errorMessage(FailureKind kind, std::span<const std::string_view> arguments);
inline std::string errorMessage(FailureKind kind,
                                std::initializer_list<std::string_view> arguments = {})
{
    return errorMessage(kind, std::span(arguments.begin(), arguments.size()));
}

// A failure as the user was told of it.
struct Failure
{
    FailureKind kind;
    std::string message;
    // What was put into the message (%1, %2, ...), for a front end that words it its own way.
    std::vector<std::string> arguments;
};

// Shows message, the message of kind: a numbered one as such, so that a front end can offer
// to explain it.
void showMessage(Reporter &reporter, FailureKind kind, const std::string &message);

// Shows the message of kind, if it has one: a numbered one as such, so that a front end can
// offer to explain it. Gives kind back, for the stage to return.
// (reportFailure gives the failure as shown; its message is empty for a kind that has none.)
Failure reportFailure(Reporter &reporter, FailureKind kind,
                      std::span<const std::string_view> arguments);
inline Failure reportFailure(Reporter &reporter, FailureKind kind,
                             std::initializer_list<std::string_view> arguments)
{
    return reportFailure(reporter, kind, std::span(arguments.begin(), arguments.size()));
}
inline FailureKind report(Reporter &reporter, FailureKind kind,
                          std::span<const std::string_view> arguments)
{
    return reportFailure(reporter, kind, arguments).kind;
}
inline FailureKind report(Reporter &reporter, FailureKind kind,
                          std::initializer_list<std::string_view> arguments = {})
{
    return report(reporter, kind, std::span(arguments.begin(), arguments.size()));
}

// What the lookup answers for code: its explanation, or "ErrorCode #<code> not in library".
std::string explanationOfCode(int code);

} // namespace engine

/*
 * Turns a failure kind into the words the user sees, from one constant table in which a kind's
 * numeric value is its row index. reportFailure drives the usual path: errorMessage finds the row
 * and has fillIn put the arguments into its text, showMessage picks the reporter call that suits
 * the row, and the caller gets back a Failure with its own copy of what was said. The other
 * direction, from a code number to its explanation, searches the same table. Nothing here changes
 * after compilation, so the functions can be called in any order and share no state but the table.
 */
#include "engine/errorcatalogue.h"

#include <array>

namespace engine {

namespace {

using K = FailureKind;

// The numbered codes all say the same, with their number as %1.
constexpr std::string_view kNumbered = "Error during calculation ErrCode #%1 Please right click on "
                                       "blank space of the main form for help";

// The columns are kind, number, informationIcon, message and explanation. A message left as {}
// makes reportFailure stay silent for that kind. A percent sign followed by a digit from 1 to 9 is
// a placeholder, chosen by its digit and not by its position: FormulasTooLongToSave uses %3 and %2
// before %1, and a message may use the same one twice. A row must stand at the position its kind
// has in FailureKind, because catalogueEntry indexes without searching.
constexpr std::array<CatalogueEntry, kFailureKindCount> kCatalogue{{
    {K::NothingToWorkOut, 0, false, {}, "The formula is empty, or holds only blanks."},

    {K::MisplacedCombinationOrFactorial, 0, false,
     "Wrong Format @ \"%1\", must be a number before %1",
     "C and ! work on the number before them, and there is none."},
    {K::MisplacedLogOrRoot, 0, false, "Wrong Format @ \"%1\", must be a symbol before %1",
     "LOG and SQRT work on the number after them; an operator must come before them."},
    {K::MisplacedArithmetic, 0, true, "Wrong Format @ \"%1\", must be a number before %1",
     "/, * and ^ stand between two numbers, and there is none before this one."},
    {K::MisplacedReciprocal, 0, true, "Wrong Format & \"%1\", must be a symbol before SEC",
     "SEC, CSC and COT work on the number after them; an operator must come before them."},
    {K::MisplacedTrigonometric, 0, true, "Wrong Format @ \"%1\", must be a symbol before %1",
     "SIN, COS, TAN and their inverses work on the number after them; an operator must come "
     "before them."},
    {K::MisplacedOpenBracket, 0, true, "Wrong Format @ \"(\", must be a symbol before open bracket",
     "A bracket that opens right after a number needs an operator between them."},
    {K::MisplacedCloseBracket, 0, true,
     "Wrong Format @ \")\", must be a number before close bracket",
     "A bracket closes with nothing to work out in it."},
    {K::MisplacedNumber, 0, true, "Wrong Format @ %1, must be a symbol before numbers",
     "Two numbers follow each other with no operator between them, or a word is no number "
     "and no symbol of the calculator."},
    {K::TrailingSign, 0, true, "Wrong Format @ \"-\", must be a number after -",
     "The formula ends in a sign with nothing to work on."},
    {K::UnbalancedBrackets, 0, true, "Wrong Format @ Not the same amount of open / close Brackets",
     "Each \"(\" needs its \")\"."},

    {K::MalformedCall, 0, false, "Syntax Error @ f(), Currently support up to 3 Variables only",
     "A stored formula is called as f(n), f(n,X), f(n,X,Y) or f(n,X,Y,Z)."},
    {K::NoSuchFormula, 0, false,
     "Error @ f(): there is no stored formula %1. Stored formulas are numbered 1 to %2.",
     "A call names a stored formula that does not exist."},
    {K::CallValueOutOfRange, 0, false,
     "Error @ f(): the value %1 is out of range. X, Y and Z must lie between -32768 and 32767.",
     "X, Y and Z of a call are whole numbers of 16 bits."},
    {K::CallsTooDeep, 0, false,
     "Error @ f(): stored formulas call one another more than %1 levels deep (does a formula "
     "call itself?). The formula has no answer.",
     "Stored formulas that call one another without end are stopped."},
    {K::CallsTooMuchWork, 0, false,
     "Error @ f(): working out this formula takes more work in stored formulas than the "
     "calculator allows (%1 characters worked on). The formula has no answer.",
     "The stored formulas one formula calls may do only so much work together."},
    {K::CallsStopped,
     0,
     false,
     {},
     "A bound on stored-formula calls stopped this formula earlier; it was reported then."},

    {K::NoClosingBracket, 0, true, "Error!\r\nNo \")\"", "A \"(\" has no \")\" after it."},

    {K::ReciprocalOfZero, 1, false, kNumbered,
     "ErrorCode #1 cot 0 or sec 90 or csc 0, division by 0"},
    {K::ChooseMoreThanAll, 2, false, kNumbered, "ErrorCode #2 nCr, r is greater than n"},
    {K::LogOfNonPositive, 3, false, kNumbered, "ErrorCode #3 LOG, negative number"},
    {K::RootOfNegative, 4, false, kNumbered,
     "ErrorCode #4 cannot find the root of a negative number"},
    {K::ChooseNotWhole, 5, false, kNumbered, "ErrorCode #5 nCr, n or r is not a integer"},
    {K::InverseAboveOne, 6, false, kNumbered,
     "ErrorCode #6 SinCosTan-1, followed by a integer greater than 1"},
    {K::FactorialNotNatural, 7, false, kNumbered,
     "ErrorCode #7 ! function, Negative number or Not a integer"},
    {K::UnreadableOperand, 0, false,
     "Error during calculation: an operator has no number to work on. Put a factorial that "
     "another operator follows in brackets, as in (3!)! or (5!)^2",
     "An operator found no number where it needs one."},
    {K::InfiniteResult, 0, false,
     "Error during calculation: the result is infinite or too large for the calculator",
     "The result lies beyond the largest number the calculator holds (about 1.8E+308)."},
    {K::NoRealValue, 0, false, "Error during calculation: the result has no real value",
     "The result has no real value, as a root of a negative number has none."},
    {K::FactorialTooLarge, 0, false,
     "Error during calculation: factorials beyond 170! are too large for the calculator",
     "170! is the largest factorial the calculator holds."},

    {K::DividedByZero, 0, true, "/ 0 Error", "A number is divided by 0."},
    {K::Aborted,
     0,
     false,
     {},
     "A division by zero earlier in this formula leaves it without an answer; it was "
     "reported then."},

    {K::TextPastLastSlot, 0, true,
     "%1 has text after its line %2 (first on line %3). Only lines 1 to %2 were loaded; the "
     "rest will not be kept when the formulas are next saved.",
     "The formula file holds more lines than there are stored formulas."},
    {K::UnreadableNotReplaced, 0, false,
     "The stored formulas were not saved: %1 cannot be read (%2), and replacing it could lose "
     "formulas stored there. The file was left as it was.",
     "A formula file that cannot be read is never replaced."},
    {K::FormulaChangedElsewhere, 0, true,
     "Formula %1 was also changed in %2 by another window since this one loaded the formulas. "
     "The texts typed here were saved in their place.",
     "Another window saved a formula that this one changed too."},
    {K::FormulasChangedElsewhere, 0, true,
     "Formulas %1 were also changed in %2 by another window since this one loaded the "
     "formulas. The texts typed here were saved in their place.",
     "Another window saved formulas that this one changed too."},
    {K::NotLoaded, 0, false,
     "The stored formulas could not be loaded from %1: %2. While it cannot be read, saving the "
     "formulas will not replace it.",
     "The formula file is there but cannot be read."},
    {K::NotSaved, 0, false,
     "The stored formulas could not be saved to %1: %2. The file was left as it was.",
     "The formula file could not be written."},
    {K::SlotHoldsLineBreak, 0, false,
     "The stored formulas were not saved: formula %1 cannot be stored in %2 because it holds a "
     "line break, and every formula must stay on one line of the file. The file was left as it "
     "was.",
     "Each stored formula is one line of the formula file."},
    {K::SlotOutsideCodePage, 0, false,
     "The stored formulas were not saved: formula %1 cannot be stored in %2 because it holds "
     "%3, which the file's code page (Windows-1252) cannot hold. The file was left as it was.",
     "The formula file holds only the characters of Windows-1252."},
    {K::FormulasTooLongToSave, 0, false,
     "The stored formulas were not saved: as OK stores them, with every symbol set apart by "
     "spaces, they would take more than the %3 MB that %2 may hold, and the calculator could "
     "not read the file back. Formulas too long to fit: %1 (every formula of up to %4 "
     "characters fits). Shorten them and press OK again. The file was left as it was.",
     "OK stores every formula spaced out, with \"pi\" and \"ans\" written out, in a formula file "
     "of at most 64 MB."},
    {K::ReadFromEarlierCopy, 0, true,
     "The stored formulas were read from %1, beside the program, whose folder you may not "
     "write. From now on they are saved to %2; the file beside the program is left as it is.",
     "The formulas beside a program whose folder the user may not write are saved elsewhere."},

    {K::HistoryFormulaNotKept, 0, true,
     "This formula is not kept in the history: it is longer than %1 characters. Longer formulas "
     "are worked out but never kept.",
     "The history keeps formulas up to a length that can be recalled."},
    {K::HistoryFileCutShort, 0, true,
     "The history file %1 is larger than %2 MB. Only its newest entries are read, and the older "
     "ones are left out when the history is next written.",
     "A history file larger than its limit is read from its end."},
    {K::HistoryFileUnusable, 0, true,
     "The history file %1 cannot be used: %2. The calculator goes on without it, and leaves the "
     "file as it is.",
     "A history file that cannot be read or written is left alone."},
}};

// Also catches a forgotten row. The array's size comes from kFailureKindCount, so with one row too
// few the last element is zero-filled and its kind reads as NothingToWorkOut, value 0, which does
// not match its index. One row too many already fails to compile as an excess initialiser.
constexpr bool rowsInOrderOfKinds()
{
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (static_cast<std::size_t>(kCatalogue[i].kind) != i)
            return false;
    return true;
}
// Stops the build when a kind is added to the enum or moved without its row. Without this,
// catalogueEntry would hand out a neighbouring kind's message and nothing would show it at run
// time.
static_assert(rowsInOrderOfKinds(), "each kind has its row, in the order of the kinds");

// Puts argument n in place of each %n, in one pass: an argument that holds "%2" stays as it is.
std::string fillIn(std::string_view text, std::span<const std::string_view> arguments)
{
    std::string out;
    // Room for the template alone; longer arguments simply make the string grow.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // At the last character there is nothing to look ahead to, so '\0' stands in. It is no
        // digit, and a percent sign that ends the text is copied as it is.
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        // '1' gives index 0 and '9' gives 8. A character below '1' gives a negative difference
        // that wraps to a huge index, and one above '9' gives an index past 8, so n means
        // something only together with the digit test in the condition below.
        const std::size_t n = static_cast<std::size_t>(next - '1');
        // A placeholder without an argument stays in the text: with two arguments, "%3" is shown
        // as "%3". Only one digit is read, so "%10" would be argument 1 followed by a "0".
        if (text[at] == '%' && next >= '1' && next <= '9' && n < arguments.size()) {
            out += arguments[n];
            // Steps over the digit; the loop's own increment then moves on to the next character.
            // The inserted argument is never scanned, since the loop walks text and not out.
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

} // namespace

// The span looks into the constant table, so it stays valid for as long as the program runs.
std::span<const CatalogueEntry> errorCatalogue()
{
    return kCatalogue;
}

// The kind must be one of the enumerators: the index is not checked against the table's size. The
// reference is to the table's own row and may be kept.
const CatalogueEntry &catalogueEntry(FailureKind kind)
{
    return kCatalogue[static_cast<std::size_t>(kind)];
}

// Searches row by row, since a code is not a row index. The numbers in use, 1 to 7, each occur
// once, so the first match is the only one.
const CatalogueEntry *numberedEntry(int code)
{
    // Rows without a number hold 0, so 0 has to be ruled out first. Otherwise looking up code 0
    // would find the first unnumbered row instead of giving null.
    for (const CatalogueEntry &entry : kCatalogue)
        if (entry.number != 0 && entry.number == code)
            return &entry;
    return nullptr;
}

// A kind whose message is empty gives an empty string, which reportFailure takes as the sign to
// show nothing.
std::string errorMessage(FailureKind kind, std::span<const std::string_view> arguments)
{
    const CatalogueEntry &entry = catalogueEntry(kind);
    // A numbered kind ignores the caller's arguments, as its shared text has room for the number
    // alone: LogOfNonPositive has number 3 and reads "ErrCode #3".
    if (entry.number != 0) {
        // The digits need a named string, because the view in code only points at them and must
        // stay valid until fillIn has copied them.
        const std::string number = std::to_string(entry.number);
        const std::string_view code[] = {number};
        return fillIn(entry.message, code);
    }
    return fillIn(entry.message, arguments);
}

// The text is shown exactly as passed; kind decides only how. An empty message is not filtered out
// here, so a caller that may have one tests for it first, as reportFailure does.
void showMessage(Reporter &reporter, FailureKind kind, const std::string &message)
{
    const CatalogueEntry &entry = catalogueEntry(kind);
    // The icon flag plays a part only for kinds without a number; a numbered one passes its number
    // on instead.
    if (entry.number != 0)
        reporter.showNumberedError(entry.number, message);
    else
        reporter.show(message, entry.informationIcon);
}

Failure reportFailure(Reporter &reporter, FailureKind kind,
                      std::span<const std::string_view> arguments)
{
    // The arguments arrive as views on the caller's text, so they are copied into strings and the
    // Failure can outlive them. They are kept for a numbered kind too, although its message leaves
    // them out.
    Failure failure{kind, errorMessage(kind, arguments),
                    std::vector<std::string>(arguments.begin(), arguments.end())};
    // NothingToWorkOut, CallsStopped and Aborted have no message and reach no reporter, yet the
    // caller still receives the kind and can stop on it.
    if (!failure.message.empty())
        showMessage(reporter, kind, failure.message);
    return failure;
}

// Always gives a text to show, so the caller needs no test for an unknown code.
std::string explanationOfCode(int code)
{
    if (const CatalogueEntry *entry = numberedEntry(code))
        return std::string(entry->explanation);
    // Reached for 0, for negative codes and for those above 7: code 8 gives "ErrorCode #8 not in
    // library".
    return "ErrorCode #" + std::to_string(code) + " not in library";
}

} // namespace engine

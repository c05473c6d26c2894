#include "windows/errorcodelookup.h"

#include "engine/numbertext.h"

#include <array>

namespace dialogs {

namespace {

constexpr int kMaxEntryLength = 5;

constexpr std::array<const char *, 7> kExplanations = {
    "ErrorCode #1 cot 0 or sec 90 or csc 0, division by 0",
    "ErrorCode #2 nCr, r is greater than n",
    "ErrorCode #3 LOG, negative number",
    "ErrorCode #4 cannot find the root of a negative number",
    "ErrorCode #5 nCr, n or r is not a integer",
    "ErrorCode #6 SinCosTan-1, followed by a integer greater than 1",
    "ErrorCode #7 ! function, Negative number or Not a integer",
};

} // namespace

std::optional<int16_t> errorCodeFromEntry(const QString &entry)
{
    if (entry.size() > kMaxEntryLength)
        return std::nullopt;
    // Numeric means what it means everywhere in the calculator: a plain decimal number with
    // optional sign, point and exponent, blanks around it allowed. Thousands separators,
    // currency signs and hexadecimal forms are not numbers here.
    const std::optional<double> value = engine::strictRead(entry.toStdString());
    if (!value)
        return std::nullopt;
    // A number beyond the 16-bit range (99999, 1e10) cannot be a code; it is ignored like any
    // other entry that is not a code number, rather than wrapped or clipped into one.
    return engine::roundToInt16(*value);
}

std::string errorCodeText(int16_t code)
{
    if (code >= 1 && code <= int(kExplanations.size()))
        return kExplanations[std::size_t(code - 1)];
    return "ErrorCode #" + std::to_string(code) + " not in library";
}

void FindErrorCode(const int16_t &ErrorCode, engine::Reporter &reporter)
{
    reporter.show(errorCodeText(ErrorCode), false);
}

} // namespace dialogs

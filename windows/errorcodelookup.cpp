#include "windows/errorcodelookup.h"

#include "engine/errorcatalogue.h"
#include "engine/numbertext.h"

namespace dialogs {

namespace {

constexpr int kMaxEntryLength = 5;

} // namespace

std::optional<int16_t> errorCodeFromEntry(const QString &entry)
{
    if (entry.size() > kMaxEntryLength)
        return std::nullopt;
    // Numeric means what it means everywhere in the calculator: a plain decimal number with
    // optional sign, point and exponent, blanks around it allowed. Thousands separators,
    // currency signs and hexadecimal forms are not numbers here.
    // The messages write a code as "#4"; that form is taken too.
    QString number = entry.trimmed();
    if (number.startsWith(QLatin1Char('#')))
        number.remove(0, 1);
    const std::optional<double> value = engine::strictRead(number.toStdString());
    if (!value)
        return std::nullopt;
    // A number beyond the 16-bit range (99999, 1e10) cannot be a code; it is ignored like any
    // other entry that is not a code number, rather than wrapped or clipped into one.
    return engine::roundToInt16(*value);
}

std::string errorCodeText(int16_t code)
{
    return engine::explanationOfCode(code);
}

void FindErrorCode(const int16_t &ErrorCode, engine::Reporter &reporter)
{
    reporter.show(errorCodeText(ErrorCode), false);
}

} // namespace dialogs

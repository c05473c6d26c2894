#pragma once

#include "engine/reporter.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace dialogs {

// The code an entry of the error-code box asks for: a numeric text shorter than 6 characters,
// rounded to the nearest whole number, halves to even ('2.5' -> 2, '3.5' -> 4). Nothing for
// any other entry, which the box then ignores without a message.
std::optional<int16_t> errorCodeFromEntry(const QString &entry);

// The explanation of a calculation error code; "ErrorCode #<code> not in library" for a number
// the engine never reports.
std::string errorCodeText(int16_t code);

// Shows the explanation of ErrorCode in a box with no icon and returns once it is closed.
void FindErrorCode(const int16_t &ErrorCode, engine::Reporter &reporter);

} // namespace dialogs

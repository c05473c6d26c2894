#pragma once

#include "quorvane/version.h"

#include <QStringList>

namespace dialogs {

// The version the help window names in its caption and on its first page.
inline constexpr const char *kHelpVersion = kQuorvaneVersion;
inline constexpr int kHelpPageCount = 6;

// The lines of help page `page` (1 to 6) in display order, trailing blanks included; an empty
// list for any other page number.
QStringList helpPageLines(int page);

} // namespace dialogs

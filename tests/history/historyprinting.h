#pragma once

#include "history/history.h"

#include <ostream>

namespace history {

// Entries in test failure messages as their two texts.
inline void PrintTo(const HistoryEntry &entry, std::ostream *out)
{
    *out << '{' << entry.formula << " | " << entry.answer << '}';
}

} // namespace history

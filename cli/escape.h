#pragma once

#include <string>
#include <string_view>

// Text from a formula can hold any byte. Written to a terminal as it stands, ESC and the other
// control characters would start its control sequences, so every control character but tab
// is written as \xHH instead, each of its bytes: the C0 ones, DEL, the C1 ones (U+0080 to
// U+009F in UTF-8) and any byte that is not part of a well-formed UTF-8 character, which a
// terminal not set to UTF-8 could take for a C1 control. Other UTF-8 text stays as it is.
std::string escapeControls(std::string_view text);

#pragma once

#include <string>
#include <string_view>

// The data file's 8-bit form. The store speaks UTF-8; these two functions are the only place
// where Windows-1252 bytes turn into text and back.
namespace formulas {

// Every byte has a character: 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves
// unassigned, become U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows reads them.
std::string decodeWindows1252(std::string_view bytes);

// The bytes of a UTF-8 text, or why it has none: refusal names the first character the code
// page cannot hold ('the character U+4E2D "中"'), or says the text is not valid UTF-8.
struct Windows1252Bytes
{
    std::string bytes;
    std::string refusal; // empty when every character was encoded
};
Windows1252Bytes encodeWindows1252(std::string_view utf8);

} // namespace formulas

/*
 * Converts between the one-byte characters of the data file and the UTF-8 texts held in memory.
 * Decoding cannot fail, as every byte has a character. Encoding reads one UTF-8 sequence at a
 * time, looks up its byte, and gives up at the first sequence that is malformed or has no byte,
 * with a refusal that tells the user why. Both directions share one table, so decoded bytes encode
 * back to themselves.
 */
#include "formulas/windows1252.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace formulas {

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page equals its code points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t characterOfByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> byteOfCharacter(char32_t character)
{
    // U+0080 to U+009F are left out here because those bytes mostly stand for other characters:
    // U+20AC is found at index 0 and gives 0x80, while U+0080 itself has no byte.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes are enough, since no character of the code page lies past U+FFFF. U+20AC
        // becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One UTF-8 sequence starting at text[at]: its code point and length, or nothing when the
// bytes are not well-formed (overlong forms, surrogates and values past U+10FFFF included).
struct Utf8Char
{
    char32_t code;
    std::size_t length;
};

std::optional<Utf8Char> readUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return Utf8Char{lead, 1};
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // The length is checked before the loop reads the following bytes, so a sequence cut off at
    // the end of the text is refused, as is a stray continuation byte (length 0).
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return std::nullopt;
    // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x0F for three and 0x07
    // for four.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
    // and so is refused as overlong.
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{code, length};
}

std::string describeCharacter(std::string_view text, Utf8Char character, std::size_t at)
{
    char hex[8];
    char *end =
        std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(character.code), 16).ptr;
    std::string number(hex, end);
    for (char &c : number)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    // to_chars does not pad, so 3A9 becomes 03A9.
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), '0');
    return "the character U+" + number + " \"" + std::string(text.substr(at, character.length)) +
           "\"";
}

} // namespace

std::string decodeWindows1252(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        appendUtf8(text, characterOfByte(static_cast<unsigned char>(byte)));
    return text;
}

Windows1252Bytes encodeWindows1252(std::string_view utf8)
{
    Windows1252Bytes result;
    // Enough for the whole result, as each character takes at least one byte in UTF-8 and exactly
    // one here.
    result.bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<Utf8Char> character = readUtf8(utf8, at);
        if (!character)
            return {{}, "text that is not valid UTF-8"};
        const std::optional<unsigned char> byte = byteOfCharacter(character->code);
        // The bytes gathered so far are dropped, so a refusal never comes with part of a line.
        if (!byte)
            return {{}, describeCharacter(utf8, *character, at)};
        result.bytes += static_cast<char>(*byte);
        at += character->length;
    }
    return result;
}

} // namespace formulas

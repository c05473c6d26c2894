/*
 * Copies text from front to back, choosing for each stretch whether it goes out as it is or as
 * \xHH. A first scan returns plain ASCII at once. From the first other byte on, a loop takes plain
 * runs whole and anything from 0x80 up one character at a time, as utf8Length() measures it.
 */
#include "cli/escape.h"

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character that starts at text[at], or 0 when none
// does: no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // C0 and C1 could only start overlong forms, and a continuation byte cannot lead, so they end
    // in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would make a
        // surrogate: ED A0 80, U+D800, gives 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs at least 90 to reach U+10000, F4 at most 8F to stay within U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    return length;
}

bool isC1Control(std::string_view character)
{
    // Needs no lower bound, as the character has already passed utf8Length(): C2 85 matches, C2 A0
    // (the no-break space) does not.
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
           static_cast<unsigned char>(character[1]) <= 0x9F;
}

void appendEscaped(std::string &out, std::string_view bytes)
{
    constexpr const char *kHex = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
}

// Printable ASCII and tab, which pass as they are.
bool passesAsIs(unsigned char byte)
{
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t';
}

} // namespace

std::string escapeControls(std::string_view text)
{
    // Text that needs nothing escaped, as answers and most messages are, goes through whole.
    std::size_t at = 0;
    while (at < text.size() && passesAsIs(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == text.size())
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    out.append(text.substr(0, at));
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            std::size_t plain = at;
            while (plain < text.size() && passesAsIs(static_cast<unsigned char>(text[plain])))
                ++plain;
            if (plain > at) {
                out.append(text.substr(at, plain - at));
                at = plain;
                continue;
            }
            appendEscaped(out, text.substr(at, 1));
            ++at;
            continue;
        }
        const std::size_t length = utf8Length(text, at);
        // A malformed byte is taken alone, so that the next one gets its own chance to start a
        // character: E2 followed by 41 gives \xE2A. The piece is never empty, so the loop always
        // moves on.
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        if (length == 0 || isC1Control(character))
            appendEscaped(out, character);
        else
            out += character;
        at += character.size();
    }
    return out;
}

/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 text in both directions. One table
 * fixes chosen pairs, a pass over all 256 byte values shows that decoding and then encoding loses
 * nothing, and a second table covers text the encoder must turn down, where it fills in a refusal
 * instead of bytes.
 */
#include "formulas/windows1252.h"

#include <gtest/gtest.h>

#include <string_view>

namespace formulas {
namespace {

using namespace std::string_view_literals;

struct KnownCharacter
{
    unsigned char byte;
    std::string_view utf8;
};

// Both directions: the byte reads as this character and the character writes as this byte.
TEST(Windows1252, BytesAndCharactersCorrespond)
{
    // The NUL case needs the sv suffix: built from a plain literal, the view would stop at the
    // terminator and be empty. 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the control characters of
    // the same number.
    const KnownCharacter cases[] = {
        {0x00, "\0"sv},   {0x41, "A"},      {0x7F, "\x7F"},   {0x80, "\u20AC"}, {0x81, "\u0081"},
        {0x8A, "\u0160"}, {0x8D, "\u008D"}, {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x99, "\u2122"},
        {0x9D, "\u009D"}, {0x9F, "\u0178"}, {0xA0, "\u00A0"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
    };
    for (const KnownCharacter &known : cases) {
        const std::string byte(1, static_cast<char>(known.byte));
        const std::string text(known.utf8);
        SCOPED_TRACE(static_cast<int>(known.byte));
        EXPECT_EQ(decodeWindows1252(byte), text);
        const Windows1252Bytes encoded = encodeWindows1252(text);
        EXPECT_EQ(encoded.refusal, "");
        EXPECT_EQ(encoded.bytes, byte);
    }
}

TEST(Windows1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const Windows1252Bytes encoded = encodeWindows1252(decodeWindows1252(all));
    EXPECT_EQ(encoded.refusal, "");
    EXPECT_EQ(encoded.bytes, all);
}

struct Refused
{
    const char *utf8;
    const char *refusal;
};

TEST(Windows1252, CharactersOutsideTheCodePageAreRefusedByName)
{
    const Refused cases[] = {
        {"x+\u4E2D", "the character U+4E2D \"\u4E2D\""},
        // 0x80 is the euro sign, so U+0080 itself has no byte.
        {"\u0080", "the character U+0080 \"\u0080\""},
        {"1\u2212"
         "2",
         "the character U+2212 \"\u2212\""},
        {"\U0001F600", "the character U+1F600 \"\U0001F600\""},
        {"a\xFF", "text that is not valid UTF-8"},
        {"\xC0\x80", "text that is not valid UTF-8"},     // overlong NUL
        {"\xED\xA0\x80", "text that is not valid UTF-8"}, // a lone surrogate
        {"\xE2\x82", "text that is not valid UTF-8"},     // cut short
    };
    for (const Refused &refused : cases) {
        SCOPED_TRACE(refused.utf8);
        const Windows1252Bytes encoded = encodeWindows1252(refused.utf8);
        EXPECT_EQ(encoded.refusal, refused.refusal);
        // No partial result is left: the "x+" before a refused character could be encoded, yet
        // bytes stays empty.
        EXPECT_EQ(encoded.bytes, "");
    }
}

} // namespace
} // namespace formulas

#include "engine/textreplace.h"

#include <gtest/gtest.h>

namespace {

TEST(TextReplace, AnEmptyFindTextReplacesNothing)
{
    EXPECT_EQ(engine::replaceAll("abc", "", "x"), "abc");
    std::string text = "abc";
    engine::replaceIn(text, "", "x");
    EXPECT_EQ(text, "abc");
    engine::replaceEachIn(text, {{"", "x"}});
    EXPECT_EQ(text, "abc");
    engine::replaceEachIn(text, {{"", "x"}, {"b", "B"}});
    EXPECT_EQ(text, "aBc");
}

// Only ASCII letters change case: the bytes of UTF-8 and Windows-1252 letters stay as they are,
// so no multi-byte character is broken and "é" never matches "É".
TEST(TextReplace, CaseChangesLeaveBytesAbove127Alone)
{
    const std::string mixed = "x\xc3\xa9\xc3\x89y\xe9\xff\x80z";
    EXPECT_EQ(engine::upperCase(mixed), "X\xc3\xa9\xc3\x89Y\xe9\xff\x80Z");
    EXPECT_EQ(engine::lowerCase("X\xc3\x89Y\xc9"), "x\xc3\x89y\xc9");
    EXPECT_TRUE(engine::equalsUpperCase("sin\xe9", "SIN\xe9"));
    EXPECT_FALSE(engine::equalsUpperCase("\xe9", "\xc9"));
}

} // namespace

#include "engine/errorcatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::CalcError;

// Every row stands for one error, and every numbered code is found by its number.
TEST(ErrorCatalogue, EachErrorHasOneRowAndEachNumberOneCode)
{
    std::set<CalcError> errors;
    std::set<int> numbers;
    for (const engine::CatalogueEntry &entry : engine::errorCatalogue()) {
        EXPECT_TRUE(errors.insert(entry.error).second) << int(entry.error);
        EXPECT_FALSE(entry.explanation.empty()) << int(entry.error);
        EXPECT_EQ(&engine::catalogueEntry(entry.error), &entry);
        if (entry.number == 0) {
            EXPECT_FALSE(entry.message.empty()) << int(entry.error);
            continue;
        }
        EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
        EXPECT_EQ(engine::numberedEntry(entry.number), &entry);
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(ErrorCatalogue, MessagesAndExplanationsReadAsTheUserSeesThem)
{
    EXPECT_EQ(engine::errorMessage(CalcError::LogOfNonPositive),
              "Error during calculation ErrCode #3 Please right click on blank space of the main "
              "form for help");
    EXPECT_EQ(engine::errorMessage(CalcError::NoRealValue),
              "Error during calculation: the result has no real value");
    EXPECT_EQ(engine::explanationOfCode(7),
              "ErrorCode #7 ! function, Negative number or Not a integer");
    for (int code : {0, -2, 8, 12345})
        EXPECT_EQ(engine::explanationOfCode(code),
                  "ErrorCode #" + std::to_string(code) + " not in library");
    EXPECT_EQ(engine::numberedEntry(-1), nullptr); // the unnumbered failures cannot be looked up
}

} // namespace

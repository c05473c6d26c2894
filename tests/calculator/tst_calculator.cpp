#include "calculator/calculator.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

// The console's --formulas: a calculator made for the default file is pointed at another one,
// and from then on it reads only that one; nothing of the first file's formulas is left.
TEST(CalculatorDataFile, PointedAtAnotherFileItReadsOnlyThatOne)
{
    TemporaryFolder folder;
    const std::filesystem::path first = folder.path() / "first.dat";
    const std::filesystem::path other = folder.path() / "other.dat";
    writeBytes(first, "x+1\r\ny+1\r\n");
    writeBytes(other, "x*10\r\n");
    RecordingReporter reporter;
    calculator::Calculator calculator(first, reporter);
    ASSERT_TRUE(calculator.load().empty());
    ASSERT_EQ(calculator.evaluate("f(2,0,5)").answer, "6");

    calculator.useDataFile(other);
    EXPECT_EQ(calculator.store().fileToLoad(), other);
    EXPECT_TRUE(calculator.load().empty());
    EXPECT_EQ(calculator.evaluate("f(1,2)").answer, "20");
    EXPECT_EQ(calculator.store().FormulaSlots[2], "");
    EXPECT_TRUE(reporter.messages.empty());
}

// Loading with a reporter of the caller's own leaves the calculator's reporter silent and
// gives the failure back all the same.
TEST(CalculatorDataFile, ALoadToldElsewhereStillGivesItsFailuresBack)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "folder.dat");
    RecordingReporter own;
    RecordingReporter elsewhere;
    calculator::Calculator calculator(folder.path() / "folder.dat", own);
    const std::vector<engine::Failure> failures = calculator.load(elsewhere);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, engine::FailureKind::NotLoaded);
    EXPECT_EQ(elsewhere.messages.size(), 1u);
    EXPECT_TRUE(own.messages.empty());
}

} // namespace

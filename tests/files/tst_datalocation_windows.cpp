// Where the data file lives on Windows: beside the program where its folder may be written,
// else in the user's roaming application data.
#include "environmentof.h"
#include "files/datafile.h"
#include "files/datalocation.h"
#include "files/winsystem.h"
#include "formulas/formulastore.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <map>

#include <aclapi.h>
#include <sddl.h>

using namespace files;
using support::readBytes;
using support::RecordingReporter;
using support::TemporaryFolder;
using support::writeBytes;

namespace {
using formulas::FormulaStore;

using fixtures::environmentOf;
using fixtures::Variables;

// On Windows a path built from a plain std::string is read in the system's code page, which would
// garble letters such as Ü. A std::u8string is taken as UTF-8 whatever the code page.
std::filesystem::path pathOf(const std::string &utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

TEST(DataLocationWindows, UserFolderIsTheRoamingApplicationData)
{
    EXPECT_EQ(userDataFolder(environmentOf({{"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}})),
              std::filesystem::path("C:\\Users\\u\\AppData\\Roaming\\Quorvane"));
    EXPECT_EQ(userDataFolder(environmentOf({{"APPDATA", "D:\\Profil Ü"}})),
              pathOf("D:\\Profil Ü\\Quorvane"));
    // Unset, empty or relative: the folder Windows itself names for it.
    for (const Variables &variables :
         {Variables{}, Variables{{"APPDATA", ""}}, Variables{{"APPDATA", "AppData"}}}) {
        // The real folder depends on the account running the test, so only its form is checked:
        // absolute, and ending in the program's name.
        const std::optional<std::filesystem::path> folder =
            userDataFolder(environmentOf(variables));
        ASSERT_TRUE(folder);
        EXPECT_TRUE(folder->is_absolute()) << folder->string();
        EXPECT_EQ(folder->filename(), "Quorvane");
    }
}

TEST(DataLocationWindows, AnUnwritableProgramFolderSendsTheFileToTheUserFolder)
{
    const auto appData = environmentOf({{"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}});
    const std::filesystem::path program = "C:\\Program Files\\Quorvane";
    EXPECT_EQ(chooseDataFile(program, true, appData), program / kDataFileName);
    // The writability is passed in, so neither of these folders has to exist.
    const DataLocation installed = chooseDataLocation(program, false, appData);
    EXPECT_EQ(installed.file, "C:\\Users\\u\\AppData\\Roaming\\Quorvane\\Quorvane-Formula.dat");
    EXPECT_EQ(installed.readOnlyProgramFolder, program);
}

TEST(DataLocationWindows, WritabilityIsAskedOfTheAccessListWithoutCreatingAnything)
{
    TemporaryFolder folder;
    EXPECT_TRUE(folderIsWritable(folder.path()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_FALSE(folderIsWritable(folder.path() / "missing"));
    writeBytes(folder.path() / "file", "");
    EXPECT_FALSE(folderIsWritable(folder.path() / "file")) << "a file is no folder";
    // Everyone may read and list the folder, nobody may add to it.
    const std::filesystem::path locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // The P keeps entries of the parent folder from being inherited. Without it, a right to write
    // granted further up could reach this folder and the check below would fail.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;OICI;FRFX;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    ASSERT_TRUE(SetFileSecurityW(locked.c_str(), DACL_SECURITY_INFORMATION, readOnly));
    // The conversion allocates the descriptor, and the caller has to release it with LocalFree
    // once it has been applied.
    LocalFree(readOnly);
    EXPECT_FALSE(folderIsWritable(locked));
}

TEST(DataLocationWindows, TheUserFolderIsCreatedWhenFirstSaved)
{
    TemporaryFolder folder;
    // Two levels are missing, Roaming and Quorvane, and both must be made before the save.
    const std::filesystem::path file = folder.path() / "Roaming" / "Quorvane" / kDataFileName;
    FormulaStore store(file);
    store.FormulaSlots[1] = "x+1";
    RecordingReporter reporter;
    prepareDataFolder(file);
    ASSERT_TRUE(store.SaveFormula(reporter));
    EXPECT_TRUE(readBytes(file).starts_with("x+1\r\n"));
}

// Names in any script, and paths longer than the 260 characters of the old limit.
TEST(DataLocationWindows, UnicodeAndLongPathsAreSavedAndRead)
{
    TemporaryFolder folder;
    std::filesystem::path deep = folder.path() / pathOf("Φόρμουλες ä 計算");
    // Grows the path by whole folder names of 40 characters, as a single name may not exceed 255.
    // The length is counted in UTF-16 units, as the old limit is, and the file name still comes on
    // top.
    while (deep.native().size() < 300)
        deep /= std::string(40, 'd');
    const std::filesystem::path file = deep / kDataFileName;
    prepareDataFolder(file);
    RecordingReporter reporter;
    FormulaStore store(file);
    store.FormulaSlots[1] = "x*2";
    ASSERT_TRUE(store.SaveFormula(reporter));
    EXPECT_TRUE(dataFileExists(file));
    // A second store starts empty, so the text can only have come from the file.
    FormulaStore loaded(file);
    ASSERT_TRUE(loaded.LoadFormula(reporter));
    EXPECT_EQ(loaded.FormulaSlots[1], "x*2");
    EXPECT_TRUE(reporter.messages.empty());
    // Windows accepts long paths behind this prefix, but it should not turn up in what the user
    // reads.
    EXPECT_EQ(displayPath(file).find("\\\\?\\"), std::string::npos) << "the path as given is shown";
}

} // namespace

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Where the stored-formula file lives. A program run from a folder the user can write (its
// build folder, a portable copy) keeps the file beside itself. An installed program (in
// /usr/bin, say) could never save there, so the file goes to the user's data folder:
// $XDG_DATA_HOME/Quorvane, by default ~/.local/share/Quorvane. Files already lying beside such
// a program (put there by whoever installed it, or left by a copy that could once write there)
// are read until the user's own copies exist; saving never goes back to them.
namespace files {

inline constexpr const char *kDataFileName = "Quorvane-Formula.dat";

// The data file in the program's own folder.
std::filesystem::path dataFilePath(const std::filesystem::path &programFolder);

// True when something is at path, a file or not: reading it then either works or says why.
// Only nothing at all (or a link to nothing) counts as missing.
bool dataFileExists(const std::filesystem::path &path);

// Reads one environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

// The environment of this process.
EnvironmentLookup processEnvironment();

// The name of the user's own folder for the data files, within the system's folder for them.
inline constexpr const char *kUserFolderName = "Quorvane";

// The folder a variable's value (UTF-8) names, as both systems' rules read one: nothing when
// it is unset, empty or a relative path.
std::optional<std::filesystem::path> absoluteFolderIn(const std::optional<std::string> &value);

// The user's own folder for the stored formulas, from XDG_DATA_HOME or HOME as the XDG base
// directory rules read them; nothing when neither gives an absolute path.
std::optional<std::filesystem::path> userDataFolder(const EnvironmentLookup &environment);

// True when a file can be created in folder, as the system itself decides for this process
// (owner, group, access lists, read-only mounts); nothing is created to find out.
bool folderIsWritable(const std::filesystem::path &folder);

// The rule itself, with the facts it rests on handed in.
std::filesystem::path chooseDataFile(const std::filesystem::path &programFolder,
                                     bool programFolderWritable,
                                     const EnvironmentLookup &environment);

// The data file for a program in programFolder. Nothing is created here: the console program
// only reads the file.
std::filesystem::path dataFileLocation(const std::filesystem::path &programFolder,
                                       const EnvironmentLookup &environment = processEnvironment());

// Where a front end keeps its files: the stored-formula file every save goes to, with the
// history beside it, and the program's folder when that one lies elsewhere because the user
// may not write the program's folder.
struct DataLocation
{
    std::filesystem::path file;
    std::optional<std::filesystem::path> readOnlyProgramFolder;

    // The file of savedFile's name beside the read-only program, read in place of savedFile
    // while that does not exist; nothing when there is none.
    std::optional<std::filesystem::path>
    earlierCopyOf(const std::filesystem::path &savedFile) const;
};

// The rule, with the facts it rests on handed in, and for this process.
DataLocation chooseDataLocation(const std::filesystem::path &programFolder,
                                bool programFolderWritable, const EnvironmentLookup &environment);
DataLocation dataLocation(const std::filesystem::path &programFolder,
                          const EnvironmentLookup &environment = processEnvironment());

// Creates the folders on the way to file that are missing, each for its owner alone, so that
// the first save into the user's data folder can succeed; called just before saving. When they
// cannot be created, the save itself reports the failure.
void prepareDataFolder(const std::filesystem::path &file);

} // namespace files

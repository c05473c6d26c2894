#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Where the stored-formula file lives. A program run from a folder the user can write (its
// build folder, a portable copy) keeps the file beside itself. An installed program (in
// /usr/bin, say) could never save there, so the file goes to the user's data folder:
// $XDG_DATA_HOME/Quorvane, by default ~/.local/share/Quorvane.
namespace formulas {

// Reads one environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

// The environment of this process.
EnvironmentLookup processEnvironment();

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

// Creates the folders on the way to file that are missing, each for its owner alone, so that
// the first save into the user's data folder can succeed; called just before saving. When they
// cannot be created, the save itself reports the failure.
void prepareDataFolder(const std::filesystem::path &file);

} // namespace formulas

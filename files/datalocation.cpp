#include "files/datalocation.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr const char *kUserFolderName = "Quorvane";

// The XDG rules ignore a variable that is empty or holds a relative path.
std::optional<std::filesystem::path> absolutePath(const std::optional<std::string> &value)
{
    if (!value || value->empty())
        return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

// Creates every missing folder on the way to folder, each readable by its owner alone, as the
// XDG rules ask for the user's data folders.
void createPrivateFolders(const std::filesystem::path &folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path step = folder;
         !step.empty() && !std::filesystem::exists(step, error); step = step.parent_path()) {
        missing.push_back(step);
        if (step == step.parent_path())
            break;
    }
    for (auto step = missing.rbegin(); step != missing.rend(); ++step) {
        if (!std::filesystem::create_directory(*step, error))
            return;
        std::filesystem::permissions(*step, std::filesystem::perms::owner_all, error);
    }
}

} // namespace

std::filesystem::path dataFilePath(const std::filesystem::path &programFolder)
{
    return programFolder / kDataFileName;
}

bool dataFileExists(const std::filesystem::path &path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

EnvironmentLookup processEnvironment()
{
    return [](const std::string &name) -> std::optional<std::string> {
        if (const char *value = std::getenv(name.c_str()))
            return std::string(value);
        return std::nullopt;
    };
}

std::optional<std::filesystem::path> userDataFolder(const EnvironmentLookup &environment)
{
    if (auto dataHome = absolutePath(environment("XDG_DATA_HOME")))
        return *dataHome / kUserFolderName;
    if (auto home = absolutePath(environment("HOME")))
        return *home / ".local" / "share" / kUserFolderName;
    return std::nullopt;
}

bool folderIsWritable(const std::filesystem::path &folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return false;
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// With no usable HOME there is no folder of the user's to turn to; the file stays beside the
// program, where saving reports its failure as any other failed save, and the program runs on.
std::filesystem::path chooseDataFile(const std::filesystem::path &programFolder,
                                     bool programFolderWritable,
                                     const EnvironmentLookup &environment)
{
    if (!programFolderWritable) {
        if (std::optional<std::filesystem::path> userFolder = userDataFolder(environment))
            return *userFolder / kDataFileName;
    }
    return dataFilePath(programFolder);
}

std::filesystem::path dataFileLocation(const std::filesystem::path &programFolder,
                                       const EnvironmentLookup &environment)
{
    return dataLocation(programFolder, environment).file;
}

std::optional<std::filesystem::path>
DataLocation::earlierCopyOf(const std::filesystem::path &savedFile) const
{
    if (!readOnlyProgramFolder)
        return std::nullopt;
    const std::filesystem::path copy = *readOnlyProgramFolder / savedFile.filename();
    if (copy == savedFile || !dataFileExists(copy))
        return std::nullopt;
    return copy;
}

DataLocation chooseDataLocation(const std::filesystem::path &programFolder,
                                bool programFolderWritable, const EnvironmentLookup &environment)
{
    DataLocation location{chooseDataFile(programFolder, programFolderWritable, environment), {}};
    if (location.file != dataFilePath(programFolder))
        location.readOnlyProgramFolder = programFolder;
    return location;
}

DataLocation dataLocation(const std::filesystem::path &programFolder,
                          const EnvironmentLookup &environment)
{
    return chooseDataLocation(programFolder, folderIsWritable(programFolder), environment);
}

void prepareDataFolder(const std::filesystem::path &file)
{
    std::error_code error;
    if (!std::filesystem::exists(file.parent_path(), error))
        createPrivateFolders(file.parent_path());
}

} // namespace files

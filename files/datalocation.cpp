// Where the data files live on Linux: the XDG base directories. datalocation_windows.cpp does
// the same on Windows, and datalocationrule.cpp holds the rule both follow.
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
    // The XDG rules ignore a variable that is empty or holds a relative path.
    if (auto dataHome = absoluteFolderIn(environment("XDG_DATA_HOME")))
        return *dataHome / kUserFolderName;
    if (auto home = absoluteFolderIn(environment("HOME")))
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

void prepareDataFolder(const std::filesystem::path &file)
{
    std::error_code error;
    if (!std::filesystem::exists(file.parent_path(), error))
        createPrivateFolders(file.parent_path());
}

} // namespace files

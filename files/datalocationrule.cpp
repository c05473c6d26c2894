// The rule of where the data files live, the same on both systems; the facts it rests on come
// from datalocation.cpp (Linux) or datalocation_windows.cpp.
#include "files/datalocation.h"

namespace files {

std::optional<std::filesystem::path> absoluteFolderIn(const std::optional<std::string> &value)
{
    if (!value || value->empty())
        return std::nullopt;
    std::filesystem::path path(std::u8string(value->begin(), value->end()));
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::filesystem::path dataFilePath(const std::filesystem::path &programFolder)
{
    return programFolder / kDataFileName;
}

// With no folder of the user's to turn to (no usable HOME, or APPDATA on Windows), the file stays
// beside the program, where saving reports its failure as any other failed save, and the program
// runs on.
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

} // namespace files

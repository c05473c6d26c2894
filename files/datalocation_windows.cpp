// Where the data files live on Windows: beside the program where its folder may be written (a
// portable copy, a per-user install), else in the user's roaming application data,
// %APPDATA%\Quorvane.
#include "files/datalocation.h"

#include "files/winsystem.h"

#include <vector>

#include <shlobj.h>

namespace files {

namespace {

std::optional<std::filesystem::path> roamingAppData()
{
    wchar_t *folder = nullptr;
    std::optional<std::filesystem::path> found;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
        found = std::filesystem::path(folder);
    CoTaskMemFree(folder);
    return found;
}

// Asked of the folder itself, not of its drive's root: only the file system's flags are read.
bool onReadOnlyVolume(const std::wstring &folder)
{
    const UniqueHandle opened(
        CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD flags = 0;
    return opened.valid() &&
           GetVolumeInformationByHandleW(opened.get(), nullptr, 0, nullptr, nullptr, &flags,
                                         nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME);
}

// Whether this process may create a file in folder, as the folder's access list decides for
// its token (a user who is an administrator but not elevated may not write Program Files).
bool accessListLetsCreate(const std::wstring &folder)
{
    const SECURITY_INFORMATION wanted =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityW(folder.c_str(), wanted, nullptr, 0, &size);
    if (size == 0)
        return false;
    std::vector<unsigned char> descriptor(size);
    if (!GetFileSecurityW(folder.c_str(), wanted, descriptor.data(), size, &size))
        return false;
    HANDLE process = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(),
                          TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE | STANDARD_RIGHTS_READ,
                          &process))
        return false;
    HANDLE token = nullptr;
    const BOOL duplicated = DuplicateToken(process, SecurityImpersonation, &token);
    CloseHandle(process);
    if (!duplicated)
        return false;
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    DWORD access = FILE_ADD_FILE;
    MapGenericMask(&access, &mapping);
    PRIVILEGE_SET privileges = {};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const BOOL checked = AccessCheck(descriptor.data(), token, access, &mapping, &privileges,
                                     &privilegesSize, &granted, &allowed);
    CloseHandle(token);
    return checked && allowed;
}

} // namespace

bool dataFileExists(const std::filesystem::path &path)
{
    if (GetFileAttributesW(systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

EnvironmentLookup processEnvironment()
{
    return [](const std::string &name) -> std::optional<std::string> {
        const std::wstring wideName = wideFromUtf8(name);
        const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
        if (size == 0)
            return std::nullopt;
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
        value.resize(length);
        return utf8FromWide(value);
    };
}

// APPDATA as the environment gives it, and where it is not set (or not absolute) the folder
// Windows itself names; both are the same in any ordinary session.
std::optional<std::filesystem::path> userDataFolder(const EnvironmentLookup &environment)
{
    if (auto appData = absoluteFolderIn(environment("APPDATA")))
        return *appData / kUserFolderName;
    if (auto appData = roamingAppData())
        return *appData / kUserFolderName;
    return std::nullopt;
}

bool folderIsWritable(const std::filesystem::path &folder)
{
    const std::wstring name = systemPath(folder);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return !onReadOnlyVolume(name) && accessListLetsCreate(name);
}

// The user's roaming application data is the user's own already; the folders made in it take
// its access list.
void prepareDataFolder(const std::filesystem::path &file)
{
    std::vector<std::wstring> missing;
    for (std::filesystem::path step = file.parent_path(); !step.empty();
         step = step.parent_path()) {
        const std::wstring name = systemPath(step);
        if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        missing.push_back(name);
        if (step == step.parent_path())
            break;
    }
    for (auto step = missing.rbegin(); step != missing.rend(); ++step)
        if (!CreateDirectoryW(step->c_str(), nullptr))
            return;
}

} // namespace files

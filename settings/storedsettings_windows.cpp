// The settings as QSettings keeps them on Windows: in the registry, under
// Software\Quorvane\Quorvane of the user (then of the machine), a group as a subkey.
#include "settings/storedsettings.h"

#include <string>
#include <vector>

#include <windows.h>

namespace settings {

namespace {

// Where QSettings looks for a key, in its order: the application's key of the user, the
// organisation's defaults of the user, then the same two of the machine.
struct Place
{
    HKEY root;
    const wchar_t *key;
};
const Place kPlaces[] = {
    {HKEY_CURRENT_USER, L"Software\\Quorvane\\Quorvane"},
    {HKEY_CURRENT_USER, L"Software\\Quorvane\\OrganizationDefaults"},
    {HKEY_LOCAL_MACHINE, L"Software\\Quorvane\\Quorvane"},
    {HKEY_LOCAL_MACHINE, L"Software\\Quorvane\\OrganizationDefaults"},
};

// A key is ASCII ("History/KeepBetweenRuns"): its groups are subkeys, its last part the value.
std::wstring wide(std::string_view text)
{
    std::wstring result;
    for (const char c : text)
        result += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return result;
}

// A text as QVariant::toBool reads what QSettings makes of it: off when it is empty, "0" or
// "false" in any case, and for "@Invalid()"; nothing for the other "@" forms (a QVariant of
// another type), which the programs never write.
std::optional<bool> switchOfText(std::wstring text)
{
    if (text.starts_with(L"@@"))
        text.erase(0, 1);
    else if (text == L"@Invalid()")
        return false;
    else if (text.starts_with(L"@"))
        return std::nullopt;
    for (wchar_t &c : text)
        c = c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
    return !(text.empty() || text == L"0" || text == L"false");
}

// What one place holds for the value: nothing when it holds no such value; a text, a number,
// or a value of another kind (which the programs never write).
std::optional<std::optional<bool>> switchAt(const Place &place, const std::wstring &subkey,
                                            const std::wstring &name)
{
    const std::wstring path = subkey.empty() ? place.key : std::wstring(place.key) + L"\\" + subkey;
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(place.root, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                     nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<unsigned char> data(size + sizeof(wchar_t));
    if (RegGetValueW(place.root, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                     data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const auto *text = reinterpret_cast<const wchar_t *>(data.data());
        std::wstring value(text, size / sizeof(wchar_t));
        while (!value.empty() && value.back() == L'\0')
            value.pop_back();
        return switchOfText(value);
    }
    case REG_DWORD:
        return *reinterpret_cast<const DWORD *>(data.data()) != 0;
    case REG_QWORD:
        return *reinterpret_cast<const unsigned long long *>(data.data()) != 0;
    default:
        return std::optional<bool>();
    }
}

} // namespace

std::optional<bool> storedSwitch(std::string_view key)
{
    const std::size_t slash = key.rfind('/');
    const std::wstring subkey = slash == std::string_view::npos ? L"" : wide(key.substr(0, slash));
    const std::wstring name = wide(slash == std::string_view::npos ? key : key.substr(slash + 1));
    for (const Place &place : kPlaces)
        if (std::optional<std::optional<bool>> found = switchAt(place, subkey, name))
            return *found;
    return std::nullopt;
}

} // namespace settings

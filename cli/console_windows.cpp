#include "cli/console.h"

#include "files/winsystem.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace {

using files::utf8FromWide;
using files::wideFromUtf8;

// The console behind stream, if it writes to one; asked once for each stream, since asking
// costs a call to the system and a table writes a million lines.
HANDLE consoleOf(std::FILE *stream)
{
    const auto find = [stream] {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
        DWORD mode = 0;
        return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    };
    if (stream == stdout) {
        static const HANDLE out = find();
        return out;
    }
    if (stream == stderr) {
        static const HANDLE error = find();
        return error;
    }
    return find();
}

// The C runtime calls a pipe whose reader went away an invalid argument; it is the broken
// pipe that Linux reports.
bool keptPipeError(bool written)
{
    if (!written) {
        const DWORD error = GetLastError();
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
            error == ERROR_PIPE_NOT_CONNECTED)
            errno = EPIPE;
    }
    return written;
}

} // namespace

void prepareConsole()
{
    for (std::FILE *stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
}

// The C runtime's argv is in the ANSI code page, which cannot hold every character; the
// command line itself is UTF-16.
std::vector<std::string> programArguments(int argc, char **argv)
{
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool isConsole(int descriptor)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// A console shows bytes in its code page, which is seldom UTF-8: the text goes to it as
// UTF-16, which it always shows as it is. What the stream holds goes out first.
bool writeText(std::FILE *stream, std::string_view text)
{
    const HANDLE console = consoleOf(stream);
    if (!console)
        return keptPipeError(std::fwrite(text.data(), 1, text.size(), stream) == text.size());
    if (std::fflush(stream) != 0)
        return false;
    const std::wstring wide = wideFromUtf8(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 15));
        if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

bool flushText(std::FILE *stream)
{
    return keptPipeError(std::fflush(stream) == 0);
}

std::filesystem::path programFolder()
{
    // Paths may pass MAX_PATH: the buffer grows until the whole name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            break;
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
    std::error_code error;
    return std::filesystem::current_path(error);
}

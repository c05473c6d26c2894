/*
 * Passes console calls straight to POSIX and the C library, as bytes and arguments need no
 * conversion here.
 */
#include "cli/console.h"

#include <unistd.h>

void prepareConsole() {}

std::vector<std::string> programArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

bool isConsole(int descriptor)
{
    return isatty(descriptor) != 0;
}

bool writeText(std::FILE *stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool flushText(std::FILE *stream)
{
    return std::fflush(stream) == 0;
}

std::filesystem::path programFolder()
{
    std::error_code error;
    // The link names the running executable, whatever the working folder or argv[0] is.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the console program asks of the system it runs on, where Linux and Windows differ. One
// implementation per system is built: console_posix.cpp or console_windows.cpp.

// Readies standard input, output and error for the run. On Windows they then carry bytes
// unchanged, as on Linux: LF is not widened to CR LF, and a Ctrl+Z byte in a pipe is a byte
// like any other.
void prepareConsole();

// The program's arguments, in UTF-8 whatever the system's code page.
std::vector<std::string> programArguments(int argc, char **argv);

// True when descriptor (0, 1 or 2) is a terminal: someone types at it or reads it.
bool isConsole(int descriptor);

// Writes text, UTF-8, to stream (stdout or stderr): to a console as the characters it holds,
// whatever the console's code page; anywhere else as its bytes. False on failure, with errno
// telling why.
bool writeText(std::FILE *stream, std::string_view text);

// Sends what stream holds; false on failure, with errno telling why (EPIPE when the reader
// went away, as on Linux).
bool flushText(std::FILE *stream);

// The folder that holds this program's own file; the working folder when it cannot be found.
std::filesystem::path programFolder();

#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#ifndef _WIN32
struct LineEditing;
// libedit's line editor and its history list. Its history type is a global `struct history`,
// which no file that sees the namespace history may also see.
struct EditorHandles;
#endif

// The terminal prompt "> ", with line editing and a history of the lines typed. Ctrl+C abandons
// the line being typed and shows a fresh prompt, as shells do. On Linux (prompt.cpp) the editing
// is libedit's, loaded when the first prompt starts (std::runtime_error when it cannot be), and
// Ctrl+D on an empty line ends the input; on Windows (prompt_windows.cpp) it is the console's
// own, and Ctrl+Z then Enter ends it.
class Prompt
{
public:
    Prompt();
    ~Prompt();
    Prompt(const Prompt &) = delete;
    Prompt &operator=(const Prompt &) = delete;

    // The next line typed, without its line break; nothing at the end of the input.
    std::optional<std::string> readLine();

    // Adds line to the history the Up and Down arrows walk through. The caller leaves out
    // lines too long to recall without holding up every key press.
    void remember(const std::string &line);

private:
#ifdef _WIN32
    void *m_input = nullptr; // the console's input handle
    unsigned long m_savedMode = 0;
#else
    const LineEditing &m_editing;
    std::unique_ptr<EditorHandles> m_handles;
#endif
    std::FILE *m_screen = nullptr;
};

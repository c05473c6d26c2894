#pragma once

#include <cstdio>
#include <optional>
#include <string>

#ifndef _WIN32
struct editline;
struct history;
struct LineEditing;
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

    // Adds line to the history the Up and Down arrows walk through, unless it is too long to
    // recall without holding up every key press (as the window's formula box does).
    void remember(const std::string &line);

private:
#ifdef _WIN32
    void *m_input = nullptr; // the console's input handle
    unsigned long m_savedMode = 0;
#else
    const LineEditing &m_editing;
    editline *m_editLine = nullptr;
    history *m_history = nullptr;
#endif
    std::FILE *m_screen = nullptr;
};

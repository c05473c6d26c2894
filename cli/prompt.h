#pragma once

#include <cstdio>
#include <optional>
#include <string>

struct editline;
struct history;
struct LineEditing;

// The terminal prompt "> ", with line editing and a history of the lines typed (libedit, loaded
// when the first prompt starts; std::runtime_error when it cannot be).
// Ctrl+C abandons the line being typed and shows a fresh prompt, as shells do; Ctrl+D on an
// empty line ends the input.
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
    const LineEditing &m_editing;
    editline *m_editLine = nullptr;
    history *m_history = nullptr;
    std::FILE *m_screen = nullptr;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

// The terminal prompt "> ", with line editing and a history of the lines typed. Ctrl+C abandons
// the line being typed and shows a fresh prompt, as shells do. On Linux the editing is
// libedit's (prompt.cpp), and Ctrl+D on an empty line ends the input; on Windows it is the
// console's own (prompt_windows.cpp), and Ctrl+Z then Enter ends it.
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
    struct Editor; // the system's line editor
    std::unique_ptr<Editor> m_editor;
};

#include "cli/prompt.h"

#include "history/history.h"

#include <histedit.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kHistorySize = 1000;

volatile std::sig_atomic_t interrupted = 0;

void noteInterrupt(int)
{
    interrupted = 1;
}

// Without SA_RESTART, Ctrl+C makes libedit's read fail, and el_gets returns with the line
// unfinished; the default action would end the program and lose Ans.
void catchInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

const char *promptText(EditLine *)
{
    return "> ";
}

} // namespace

struct Prompt::Editor
{
    EditLine *editLine = nullptr;
    History *history = nullptr;
    std::FILE *screen = nullptr;
};

Prompt::Prompt() : m_editor(std::make_unique<Editor>())
{
    catchInterrupt();
    // The terminal's character set, as the environment names it. In the "C" locale the line
    // editor drops every byte above 127: '2' U+2212 '3' would reach the calculator as '23', and a
    // history entry with such a character could not be recalled. Only the character type is
    // taken: numbers keep their "." whatever the locale.
    std::setlocale(LC_CTYPE, "");
    m_editor->history = history_init();
    HistEvent event;
    history(m_editor->history, &event, H_SETSIZE, kHistorySize);
    // Answers sent to a file stay free of the prompt and of the echo of the typing.
    m_editor->screen = isatty(STDOUT_FILENO) ? stdout : stderr;
    m_editor->editLine = el_init("quorvane-cli", stdin, m_editor->screen, stderr);
    el_set(m_editor->editLine, EL_EDITOR, "emacs");
    el_set(m_editor->editLine, EL_PROMPT, promptText);
    el_set(m_editor->editLine, EL_HIST, history, m_editor->history);
    el_source(m_editor->editLine,
              nullptr); // the user's ~/.editrc, as other libedit programs read it
}

Prompt::~Prompt()
{
    el_end(m_editor->editLine);
    history_end(m_editor->history);
}

std::optional<std::string> Prompt::readLine()
{
    for (;;) {
        interrupted = 0;
        int count = 0;
        const char *typed = el_gets(m_editor->editLine, &count);
        if (typed && count > 0) {
            std::string line(typed, static_cast<std::size_t>(count));
            if (line.back() == '\n')
                line.pop_back();
            return line;
        }
        // After Ctrl+C or Ctrl+D the cursor still stands on the line typed; what comes next
        // (a fresh prompt, the shell's) starts a line of its own.
        std::fputs("\n", m_editor->screen);
        if (!interrupted)
            return std::nullopt;
    }
}

void Prompt::remember(const std::string &line)
{
    if (!calculator::recallable(line))
        return;
    HistEvent event;
    history(m_editor->history, &event, H_ENTER, line.c_str());
}

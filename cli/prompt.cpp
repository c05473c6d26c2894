#include "cli/prompt.h"

#include <histedit.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

// libedit, loaded when a prompt first starts: a run that works out arguments or piped lines
// never maps it, nor the libraries it brings.
struct LineEditing
{
    decltype(&::history_init) historyInit;
    decltype(&::history_end) historyEnd;
    decltype(&::history) history;
    decltype(&::el_init) init;
    decltype(&::el_end) end;
    decltype(&::el_set) set;
    decltype(&::el_source) source;
    decltype(&::el_gets) gets;
};

struct EditorHandles
{
    EditLine *editLine = nullptr;
    History *history = nullptr;
};

namespace {

template <class Function> void bind(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        throw std::runtime_error(std::string("line editing is not available: ") + dlerror());
}

const LineEditing &lineEditing()
{
    static const LineEditing editing = [] {
        void *library = dlopen(QUORVANE_LIBEDIT, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            throw std::runtime_error(std::string("line editing is not available: ") + dlerror());
        LineEditing loaded{};
        bind(library, "history_init", loaded.historyInit);
        bind(library, "history_end", loaded.historyEnd);
        bind(library, "history", loaded.history);
        bind(library, "el_init", loaded.init);
        bind(library, "el_end", loaded.end);
        bind(library, "el_set", loaded.set);
        bind(library, "el_source", loaded.source);
        bind(library, "el_gets", loaded.gets);
        return loaded; // the library stays loaded for the rest of the run
    }();
    return editing;
}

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

Prompt::Prompt() : m_editing(lineEditing()), m_handles(std::make_unique<EditorHandles>())
{
    catchInterrupt();
    // The terminal's character set, as the environment names it. In the "C" locale the line
    // editor drops every byte above 127: '2' U+2212 '3' would reach the calculator as '23', and a
    // history entry with such a character could not be recalled. Only the character type is
    // taken: numbers keep their "." whatever the locale.
    std::setlocale(LC_CTYPE, "");
    m_handles->history = m_editing.historyInit();
    HistEvent event;
    m_editing.history(m_handles->history, &event, H_SETSIZE, kHistorySize);
    // Answers sent to a file stay free of the prompt and of the echo of the typing.
    m_screen = isatty(STDOUT_FILENO) ? stdout : stderr;
    m_handles->editLine = m_editing.init("quorvane-cli", stdin, m_screen, stderr);
    m_editing.set(m_handles->editLine, EL_EDITOR, "emacs");
    m_editing.set(m_handles->editLine, EL_PROMPT, promptText);
    m_editing.set(m_handles->editLine, EL_HIST, m_editing.history, m_handles->history);
    // The user's ~/.editrc, as libedit programs read it.
    m_editing.source(m_handles->editLine, nullptr);
}

Prompt::~Prompt()
{
    m_editing.end(m_handles->editLine);
    m_editing.historyEnd(m_handles->history);
}

std::optional<std::string> Prompt::readLine()
{
    for (;;) {
        interrupted = 0;
        int count = 0;
        const char *typed = m_editing.gets(m_handles->editLine, &count);
        if (typed && count > 0) {
            std::string line(typed, static_cast<std::size_t>(count));
            if (line.back() == '\n')
                line.pop_back();
            return line;
        }
        // After Ctrl+C or Ctrl+D the cursor still stands on the line typed; what comes next
        // (a fresh prompt, the shell's) starts a line of its own.
        std::fputs("\n", m_screen);
        if (!interrupted)
            return std::nullopt;
    }
}

void Prompt::remember(const std::string &line)
{
    HistEvent event;
    m_editing.history(m_handles->history, &event, H_ENTER, line.c_str());
}

#include "cli/session.h"

#include "formulas/datalocation.h"

#include <editline/readline.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

std::filesystem::path programFolder()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}

} // namespace

Session::Session(engine::Reporter &reporter)
    : m_calculator(formulas::dataFileLocation(programFolder()), reporter)
{
    m_flushEachLine = isatty(STDOUT_FILENO) || isatty(STDIN_FILENO);
}

std::optional<std::string> Session::loadFormulas(const std::optional<std::filesystem::path> &file)
{
    formulas::FormulaStore &store = m_calculator.store();
    if (!file) {
        // The console program reads the desktop program's formulas but never writes them.
        if (formulas::dataFileExists(store.file()))
            store.LoadFormula(m_calculator.reporter());
        return std::nullopt;
    }
    if (!formulas::dataFileExists(*file))
        return "quorvane-cli: cannot read the formula file " + file->string() + ": no such file";
    store = formulas::FormulaStore(*file);
    if (!store.LoadFormula(m_calculator.reporter()))
        return "quorvane-cli: cannot read the formula file " + file->string();
    return std::nullopt;
}

bool Session::enter(const std::string &formula)
{
    std::string answer = m_calculator.enter(formula);
    const bool answered = !answer.empty();
    answer += '\n';
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    if (m_flushEachLine)
        std::fflush(stdout);
    return answered;
}

bool Session::runArguments(const std::vector<std::string> &formulas)
{
    bool allAnswered = true;
    for (const std::string &formula : formulas)
        allAnswered = enter(formula) && allAnswered;
    return allAnswered;
}

bool Session::runInput()
{
    return isatty(STDIN_FILENO) ? runTerminal() : runPipe();
}

bool Session::runPipe()
{
    // Nothing else reads standard input: an untied stream with its own buffer reads lines
    // without flushing the answers before each one.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    bool allAnswered = true;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        allAnswered = enter(line) && allAnswered;
    }
    return allAnswered;
}

bool Session::runTerminal()
{
    bool allAnswered = true;
    while (char *typed = readline("> ")) {
        std::string line = typed;
        std::free(typed);
        if (!line.empty())
            add_history(line.c_str());
        allAnswered = enter(line) && allAnswered;
    }
    return allAnswered;
}

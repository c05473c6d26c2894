/*
 * Sends messages and problems to standard error. What a PrintReporter shows passes through write,
 * which flushes the answers first; printProblem has no answers to flush, so callers such as
 * Session::runTable flush theirs before it.
 */
#include "cli/printreporter.h"

#include "cli/console.h"
#include "cli/escape.h"
#include "cli/output.h"

#include <cstdio>
#include <string_view>

void PrintReporter::show(const std::string &text, bool)
{
    writeMessage(text);
}

void PrintReporter::writeMessage(const std::string &text)
{
    std::string line;
    std::string_view rest = text;
    // The text is cut at each CR LF before escaping, which would otherwise take the pair for
    // control characters: a CR LF b becomes two lines, a and b.
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
        line += escapeControls(rest.substr(0, end));
        line += '\n';
        rest.remove_prefix(end + 2);
    }
    line += escapeControls(rest);
    write(line);
}

void PrintReporter::showNumberedError(int16_t code, const std::string &text)
{
    show(text, false);
    if (m_explainHints)
        write("(quorvane-cli --explain " + std::to_string(code) + " tells what it means)");
}

void PrintReporter::write(const std::string &line)
{
    // Answers written so far go out first, so that both streams read in order when merged.
    m_answers.flush();
    writeText(stderr, line + "\n");
    std::fflush(stderr);
}

void printProblem(const std::string &text)
{
    writeText(stderr, "quorvane-cli: " + escapeControls(text) + "\n");
    std::fflush(stderr);
}

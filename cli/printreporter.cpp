#include "cli/printreporter.h"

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
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void printProblem(const std::string &text)
{
    std::fputs(("quorvane-cli: " + escapeControls(text) + "\n").c_str(), stderr);
    std::fflush(stderr);
}

#pragma once

#include "engine/reporter.h"

#include <string>

class Output;

// Writes each message to standard error the moment it is shown, a line of its own; a CR LF
// inside a message becomes a newline, and control characters are escaped.
class PrintReporter : public engine::Reporter
{
public:
    explicit PrintReporter(Output &answers) : m_answers(answers) {}

    void show(const std::string &text, bool informationIcon) override;
    // At the terminal prompt a hint naming `quorvane-cli --explain` follows the message.
    void showNumberedError(int16_t code, const std::string &text) override;

    void setExplainHints(bool on) { m_explainHints = on; }

private:
    void writeMessage(const std::string &text);
    void write(const std::string &line);

    Output &m_answers;
    bool m_explainHints = false;
};

// A message of the console itself ("quorvane-cli: ..."), on standard error.
void printProblem(const std::string &text);

#include "cli/printreporter.h"

#include "engine/textreplace.h"

void PrintReporter::show(const std::string &text, bool)
{
    std::string line = engine::replaceAll(text, "\r\n", "\n");
    line += '\n';
    // Answers written so far go out first, so that both streams read in order when merged.
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

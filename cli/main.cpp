#include "cli/options.h"
#include "cli/printreporter.h"
#include "cli/session.h"

#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    Options options;
    if (auto error = parseOptions(argc, argv, options)) {
        std::cerr << *error << "\n" << kUsage;
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "quorvane-cli " << kVersion << "\n";
        return 0;
    }
    PrintReporter reporter;
    Session session(reporter);
    if (auto error = session.loadFormulas(options.formulaFile)) {
        std::cerr << *error << "\n";
        return 2;
    }
    bool allAnswered =
        options.formulas.empty() ? session.runInput() : session.runArguments(options.formulas);
    return allAnswered ? 0 : 1;
}

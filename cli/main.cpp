/*
 * Takes the program from its arguments to its exit status. run() parses the options, answers help,
 * version and error codes directly, and hands the rest to a Session, whose exitStatus() becomes
 * the result.
 */
#include "cli/console.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/printreporter.h"
#include "cli/session.h"
#include "engine/errorcatalogue.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Writes text; 1 when it could not be written.
int print(const std::string &text)
{
    Output output;
    // The flush counts too: buffered text may meet a full disk only when it is sent.
    if (output.write(text) && output.flush())
        return 0;
    printProblem(std::string("cannot write to standard output: ") + output.reason());
    return 1;
}

// An unknown code is a usage error: its text goes to standard error.
int explain(int code)
{
    const std::string text = engine::explanationOfCode(code) + "\n";
    if (engine::numberedEntry(code) != nullptr)
        return print(text);
    writeText(stderr, text);
    return 2;
}

int run(int argc, char **argv)
{
    // Comes before anything is printed, usage errors included.
    prepareConsole();
    std::vector<std::string> arguments = programArguments(argc, argv);
    std::vector<char *> pointers;
    for (std::string &argument : arguments)
        pointers.push_back(argument.data());
    // The closing null mirrors argv and is not in the count passed on. The pointers lead into the
    // strings of arguments, which must stay unchanged while they are in use.
    pointers.push_back(nullptr);
    Options options;
    if (auto error = parseOptions(int(arguments.size()), pointers.data(), options)) {
        printProblem(*error);
        writeText(stderr, kUsageHint);
        return 2;
    }
    if (options.help)
        return print(kUsage);
    if (options.version)
        return print(std::string("quorvane-cli ") + kVersion + "\n");
    if (options.explainCode)
        return explain(*options.explainCode);
    Session session;
    if (!session.loadFormulas(options.formulaFile))
        return 2;
    // parseOptions() lets a range through only with exactly one formula, so front() exists in both
    // cases.
    if (options.tableRange)
        session.runTable(*options.tableRange, options.formulas.front());
    else if (options.pointsRange)
        session.runPoints(*options.pointsRange, options.formulas.front());
    else if (options.formulas.empty())
        session.runInput(!options.noHistory);
    else
        session.runArguments(options.formulas);
    return session.exitStatus();
}

} // namespace

int main(int argc, char **argv)
{
    // The last guard: whatever escaped, the run ends with a message, never an abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base, and written from a literal, so that the
        // message itself needs no new string.
        std::fputs("quorvane-cli: out of memory\n", stderr);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quorvane-cli: %s\n", error.what());
    }
    return 1;
}

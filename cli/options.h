#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options
{
    std::vector<std::string> formulas;
    std::optional<std::filesystem::path> formulaFile;
    bool help = false;
    bool version = false;
};

// Options come before the formulas; "--" ends them. Any other argument is a formula, so that
// formulas that begin with a sign ('-5+3', '--3') need no quoting beyond the shell's.
// Returns the usage error, if any.
std::optional<std::string> parseOptions(int argc, char **argv, Options &options);

inline constexpr const char *kUsage =
    "Usage: quorvane-cli [--formulas FILE] [FORMULA ...]\n"
    "Works out each FORMULA, or each line of standard input when none is given, and prints one\n"
    "answer line for each (an empty line when there is no answer). Messages go to standard\n"
    "error. Exit status: 0 when every formula gave an answer, 1 when one did not, 2 for a\n"
    "usage error.\n"
    "\n"
    "  --formulas FILE  load the stored formulas from FILE instead of Quorvane-Formula.dat\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "  --               end of options: everything after it is a formula\n";

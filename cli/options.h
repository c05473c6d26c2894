#pragma once

#include "cli/points.h"
#include "plot/table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options
{
    std::vector<std::string> formulas;
    std::optional<std::filesystem::path> formulaFile;
    std::optional<int> explainCode;
    std::optional<plot::TableRange> tableRange; // with the one formula to tabulate
    std::optional<PointsRange> pointsRange;     // with the one formula to look over
    bool noHistory = false;
    bool help = false;
    bool version = false;
};

// Options come before the formulas; "--" ends them. An argument that starts with "--" and a
// letter must be an option; any other argument is a formula, so that formulas that begin with
// a sign ('-5+3', '--3') need no quoting beyond the shell's.
// Returns the usage error, if any.
std::optional<std::string> parseOptions(int argc, char **argv, Options &options);

// Follows every usage error.
inline constexpr const char *kUsageHint = "Try 'quorvane-cli --help' for more information.\n";

inline constexpr const char *kUsage =
    "Usage: quorvane-cli [--formulas FILE] [--no-history] [FORMULA ...]\n"
    "       quorvane-cli [--formulas FILE] --table FROM:TO:STEP FORMULA\n"
    "       quorvane-cli [--formulas FILE] --points FROM:TO FORMULA\n"
    "       quorvane-cli --explain CODE\n"
    "Works out each FORMULA, or each line of standard input when none is given, and prints one\n"
    "answer line for each (an empty line when there is no answer). Messages go to standard\n"
    "error. Exit status: 0 when every formula gave an answer without a message, 1 when one\n"
    "did not or a message was shown, 2 for a usage error or unreadable standard input.\n"
    "\n"
    "  --formulas FILE  load the stored formulas from FILE instead of Quorvane-Formula.dat\n"
    "  --table FROM:TO:STEP\n"
    "                   tabulate FORMULA at X = FROM, FROM+STEP, ... up to TO: one line per\n"
    "                   point, X, a tab and the answer (empty when there is none)\n"
    "  --points FROM:TO find where FORMULA crosses zero, turns, breaks or has no answer for X\n"
    "                   from FROM to TO: one line per point in X order, its kind (zero,\n"
    "                   minimum, maximum, pole, jump, gap), a tab, X (for a gap its first\n"
    "                   and last X), a tab and the answer (for a gap its first message);\n"
    "                   exit status 1 when a point of the range has no answer\n"
    "  --no-history     at the prompt, neither read nor add to the formula history\n"
    "  --explain CODE   explain the error code CODE (1 to 7) and exit\n"
    "  -h, --help       show this help\n"
    "  -V, --version    show the version\n"
    "  --               end of options: everything after it is a formula\n";

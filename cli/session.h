#pragma once

#include "calculator/calculator.h"
#include "cli/output.h"
#include "cli/points.h"
#include "cli/printreporter.h"
#include "history/historykeeper.h"
#include "plot/table.h"
#include "quorvane/version.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char *kVersion = kQuorvaneVersion;

// One run of the console calculator: formulas go in one after another, as if typed into the
// main window's formula box, and each answer becomes the next Ans.
class Session
{
public:
    Session();

    // Loads the stored formulas from file, or from the default data file when it exists.
    // False when a file named with --formulas cannot be read, which has been reported.
    bool loadFormulas(const std::optional<std::filesystem::path> &file);

    void runArguments(const std::vector<std::string> &formulas);
    // At a terminal prompt, the formula history is loaded and added to unless useHistory is
    // false; piped input never touches it.
    void runInput(bool useHistory);
    // One line per point of range, and one summary line on standard error when a point had no
    // answer or something was said.
    void runTable(const plot::TableRange &range, const std::string &formula);
    // One line per point found over range, in X order.
    void runPoints(const PointsRange &range, const std::string &formula);

    // 0 when every formula answered without a message; 1 when one did not, loading the stored
    // formulas failed or the answers could not be written; 2 when standard input could not be
    // read.
    int exitStatus();

private:
    // Where a formula came from, for the messages: "line 3", "formula 2".
    struct Place
    {
        const char *kind;
        std::size_t number;
    };

    // False once the run must stop.
    bool answer(const std::string &formula, const Place &place);
    bool refuseLongLine(const Place &place);
    // Loads the stored formulas and tells of each failure; false when source could not be read.
    // consequence follows the message of a file that could not be read.
    bool reportLoad(const std::filesystem::path &source, const std::string &consequence);
    void runTerminal(bool useHistory);
    void runPipe();

    files::DataLocation m_location;
    Output m_output;
    PrintReporter m_reporter;
    calculator::Calculator m_calculator;
    bool m_flushEachLine = false;
    bool m_allAnswered = true;
    bool m_inputUnreadable = false;
    bool m_startFailed = false; // the data file gave a failure, before any formula
};

#include "cli/session.h"

#include "calculator/silentreporter.h"
#include "cli/console.h"
#include "cli/escape.h"
#include "cli/linereader.h"
#include "cli/prompt.h"
#include "files/datafile.h"
#include "files/datalocation.h"
#include "settings/keephistory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr std::chrono::milliseconds kTableFlushInterval{100};

// Written without allocating: memory has just run out.
void reportOutOfMemory(const char *kind, std::size_t number)
{
    std::fprintf(stderr, "quorvane-cli: out of memory working out %s %zu; stopped there\n", kind,
                 number);
    std::fflush(stderr);
}

std::string cannotReadMessage(const std::filesystem::path &file, const std::string &reason)
{
    return "cannot read the formula file " + files::displayPath(file) + ": " + reason;
}

} // namespace

Session::Session()
    : m_location(files::dataLocation(programFolder())), m_reporter(m_output),
      m_calculator(m_location, m_reporter)
{
    m_flushEachLine = isConsole(1) || isConsole(0);
}

// Messages about the program's own start, such as its data file, come from the program, not
// from a formula, so they carry its name as every other such message does. Any of them makes
// the run end with status 1.
bool Session::loadFormulas(const std::optional<std::filesystem::path> &file)
{
    if (!file) {
        // The console program reads the desktop program's formulas but never writes them.
        // A file that cannot be read is reported, and the formulas are still answered.
        // Where they were read from the copy beside the program, the user learns where the
        // window saves them; that is no fault of the run.
        const std::filesystem::path source = m_calculator.store().fileToLoad();
        if (!files::dataFileExists(source))
            return true;
        if (!reportLoad(source, "; the stored formulas are empty for this run"))
            return true;
        if (const std::string notice = formulas::earlierCopyNotice(m_calculator.store());
            !notice.empty())
            printProblem(notice);
        return true;
    }
    if (!files::dataFileExists(*file)) {
        printProblem(cannotReadMessage(*file, "no such file"));
        return false;
    }
    m_calculator.useDataFile(*file);
    return reportLoad(*file, "");
}

// False when source could not be read.
bool Session::reportLoad(const std::filesystem::path &source, const std::string &consequence)
{
    // The load's failures come back from it, and the console words them itself.
    calculator::SilentReporter silent;
    bool read = true;
    for (const engine::Failure &failure : m_calculator.load(silent)) {
        m_startFailed = true;
        if (failure.kind == engine::FailureKind::NotLoaded) {
            read = false;
            printProblem(cannotReadMessage(source, failure.arguments.at(1)) + consequence);
        } else {
            printProblem(failure.message);
        }
    }
    return read;
}

bool Session::answer(const std::string &formula, const Place &place)
{
    try {
        const calculator::Evaluation entered = m_calculator.enterFormula(formula);
        if (entered.answer.empty() || !entered.failures.empty())
            m_allAnswered = false;
        if (!m_output.writeLine(escapeControls(entered.answer)))
            return false;
    } catch (const std::bad_alloc &) {
        m_allAnswered = false;
        reportOutOfMemory(place.kind, place.number);
        return false;
    }
    return !m_flushEachLine || m_output.flush();
}

bool Session::refuseLongLine(const Place &place)
{
    m_allAnswered = false;
    m_output.flush();
    printProblem("line " + std::to_string(place.number) + " is longer than " +
                 std::to_string(kMaxLineLength) + " characters; it was skipped");
    return m_output.writeLine({}) && (!m_flushEachLine || m_output.flush());
}

void Session::runArguments(const std::vector<std::string> &formulas)
{
    for (std::size_t i = 0; i < formulas.size(); ++i)
        if (!answer(formulas[i], {"formula", i + 1}))
            return;
}

void Session::runInput(bool useHistory)
{
    if (isConsole(0))
        runTerminal(useHistory);
    else
        runPipe();
}

// Each row is written as soon as it is worked out, and what is buffered goes out at least every
// kTableFlushInterval, so that a slow formula's rows show as they come and a long table holds
// no more memory than one row.
void Session::runTable(const plot::TableRange &range, const std::string &formula)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFlush = Clock::now();
    const plot::TableTally tally =
        plot::writeTable(m_calculator, formula, range, [&](const std::string &line) {
            if (!m_output.writeLine(escapeControls(line)))
                return false;
            if (!m_flushEachLine && Clock::now() - lastFlush < kTableFlushInterval)
                return true;
            lastFlush = Clock::now();
            return m_output.flush();
        });
    if (tally.anyWithoutAnswer())
        m_allAnswered = false;
    const std::string summary = tally.summary();
    if (!summary.empty() && !m_output.failed()) {
        m_output.flush();
        printProblem(summary);
    }
}

void Session::runPipe()
{
    LineReader reader(0);
    std::string line;
    for (;;) {
        LineReader::Result result = LineReader::Result::End;
        try {
            result = reader.next(line);
        } catch (const std::bad_alloc &) {
            m_allAnswered = false;
            reportOutOfMemory("line", reader.lineNumber() + 1);
            return;
        }
        const Place place{"line", reader.lineNumber()};
        switch (result) {
        case LineReader::Result::End:
            return;
        case LineReader::Result::ReadError:
            m_output.flush();
            printProblem(std::string("cannot read standard input: ") +
                         std::strerror(reader.error()));
            m_inputUnreadable = true;
            return;
        case LineReader::Result::TooLong:
            if (!refuseLongLine(place))
                return;
            break;
        case LineReader::Result::Line:
            if (!answer(line, place))
                return;
            break;
        }
    }
}

// The window's history file, shared: what was typed there comes back with Up here, and what
// is answered here is added to it. A file that cannot be used is reported once. With the
// window's "Keep history between runs" off, the file is neither read nor written here either.
void Session::runTerminal(bool useHistory)
{
    m_reporter.setExplainHints(true);
    Prompt prompt;
    const std::filesystem::path historyFile = history::historyFileBeside(m_location.file);
    history::HistoryKeeper kept(
        historyFile, useHistory && settings::keepHistoryBetweenRuns(),
        [](const std::string &message) { printProblem(message); },
        m_location.earlierCopyOf(historyFile));
    kept.load();
    // As the window's formula box, Up leaves out what is too long to recall.
    const auto remember = [&prompt](const std::string &formula) {
        if (history::recallable(formula))
            prompt.remember(formula);
    };
    for (const history::HistoryEntry &entry : kept.history().entries())
        remember(entry.formula);
    std::size_t number = 0;
    while (std::optional<std::string> line = prompt.readLine()) {
        const Place place{"line", ++number};
        if (!line->empty())
            remember(*line);
        if (line->size() > kMaxLineLength) {
            if (!refuseLongLine(place))
                break;
            continue;
        }
        if (!answer(*line, place))
            break;
        kept.record(*line, m_calculator.ans());
    }
    // The prompt ends: the file goes back to its cap, which the lines since its last batch
    // trim may have passed.
    kept.finish();
}

int Session::exitStatus()
{
    if (!m_output.flush()) {
        // A reader that left early ends the run quietly, as it does for other filters.
        if (!m_output.readerGone())
            printProblem(std::string("cannot write to standard output: ") + m_output.reason());
        return 1;
    }
    if (m_inputUnreadable)
        return 2;
    return m_allAnswered && !m_startFailed ? 0 : 1;
}

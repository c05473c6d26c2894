// The console front end over 100,000 typical formulas from standard input, side by side with
// bc -l working out the same formulas written in its own syntax, and with the floor: a plain
// recursive-descent evaluator as a console filter of its own.
#include "typicalformulas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <stdlib.h>

namespace {

constexpr int kFormulas = 100000;

class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX");
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    std::filesystem::path operator/(const char *name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeFormulas(const std::filesystem::path &file, const char *SameFormula::*syntax)
{
    std::ofstream out(file);
    for (int i = 0; i < kFormulas; ++i)
        out << kTypical[i % kTypical.size()].*syntax << '\n';
}

long countLines(const std::filesystem::path &file)
{
    std::ifstream in(file);
    long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// Seconds the command took, or a negative number when it failed.
double timedRun(const std::string &command)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return status == 0 ? took.count() : -1.0;
}

// The command that runs program reading in on standard input and writing out.
std::string filterCommand(const std::string &program, const std::filesystem::path &in,
                          const std::filesystem::path &out)
{
    return program + " <" + in.string() + " >" + out.string();
}

struct TurnTimes
{
    double cliTotal = 0, otherTotal = 0;
    double cliBest = 1e9, otherBest = 1e9;
};

// The console and the program it is set beside, run in turns so that a busy machine slows both
// alike; nothing, the benchmark skipped with failure, when either run failed.
std::optional<TurnTimes> timeInTurns(benchmark::State &state, const std::string &cli,
                                     const std::string &other, const char *failure)
{
    TurnTimes times;
    for (auto _ : state) {
        const double cliSeconds = timedRun(cli);
        const double otherSeconds = timedRun(other);
        if (cliSeconds < 0 || otherSeconds < 0) {
            state.SkipWithError(failure);
            return std::nullopt;
        }
        state.SetIterationTime(cliSeconds);
        times.cliTotal += cliSeconds;
        times.otherTotal += otherSeconds;
        times.cliBest = std::min(times.cliBest, cliSeconds);
        times.otherBest = std::min(times.otherBest, otherSeconds);
    }
    return times;
}

void BM_ConsoleVersusBc(benchmark::State &state)
{
    const ScratchFolder folder;
    writeFormulas(folder / "quorvane.txt", &SameFormula::quorvane);
    writeFormulas(folder / "bc.txt", &SameFormula::bc);
    const std::optional<TurnTimes> times = timeInTurns(
        state, filterCommand(QUORVANE_CLI_PATH, folder / "quorvane.txt", folder / "quorvane.out"),
        filterCommand("bc -l", folder / "bc.txt", folder / "bc.out"),
        "a formula gave no answer, or bc failed");
    if (!times)
        return;
    if (countLines(folder / "quorvane.out") != kFormulas ||
        countLines(folder / "bc.out") != kFormulas)
        state.SkipWithError("not every formula gave one line of output");
    state.counters["cli_s"] = times->cliTotal / state.iterations();
    state.counters["bc_s"] = times->otherTotal / state.iterations();
    state.counters["times_faster"] = times->otherTotal / times->cliTotal;
}
BENCHMARK(BM_ConsoleVersusBc)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

std::string fileText(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The best of several runs each.
void BM_ConsoleVersusFloor(benchmark::State &state)
{
    const ScratchFolder folder;
    writeFormulas(folder / "formulas.txt", &SameFormula::quorvane);
    const std::optional<TurnTimes> times = timeInTurns(
        state, filterCommand(QUORVANE_CLI_PATH, folder / "formulas.txt", folder / "cli.out"),
        filterCommand(QUORVANE_FLOOR_PATH, folder / "formulas.txt", folder / "floor.out"),
        "quorvane-cli or the floor failed");
    if (!times)
        return;
    if (fileText(folder / "cli.out") != fileText(folder / "floor.out"))
        state.SkipWithError("the floor's answers differ from the console's");
    state.counters["cli_s"] = times->cliBest;
    state.counters["floor_s"] = times->otherBest;
    state.counters["times_floor"] = times->cliBest / times->otherBest;
}
BENCHMARK(BM_ConsoleVersusFloor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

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

void BM_ConsoleVersusBc(benchmark::State &state)
{
    const ScratchFolder folder;
    writeFormulas(folder / "quorvane.txt", &SameFormula::quorvane);
    writeFormulas(folder / "bc.txt", &SameFormula::bc);
    const std::string cli = std::string(QUORVANE_CLI_PATH) + " <" +
                            (folder / "quorvane.txt").string() + " >" +
                            (folder / "quorvane.out").string();
    const std::string bc =
        "bc -l <" + (folder / "bc.txt").string() + " >" + (folder / "bc.out").string();
    double cliTotal = 0, bcTotal = 0;
    for (auto _ : state) {
        const double cliSeconds = timedRun(cli);
        const double bcSeconds = timedRun(bc);
        if (cliSeconds < 0 || bcSeconds < 0) {
            state.SkipWithError("a formula gave no answer, or bc failed");
            return;
        }
        state.SetIterationTime(cliSeconds);
        cliTotal += cliSeconds;
        bcTotal += bcSeconds;
    }
    if (countLines(folder / "quorvane.out") != kFormulas ||
        countLines(folder / "bc.out") != kFormulas)
        state.SkipWithError("not every formula gave one line of output");
    state.counters["cli_s"] = cliTotal / state.iterations();
    state.counters["bc_s"] = bcTotal / state.iterations();
    state.counters["times_faster"] = bcTotal / cliTotal;
}
BENCHMARK(BM_ConsoleVersusBc)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

std::string fileText(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The best of several runs each, taken in turns, so that a busy machine slows both alike.
void BM_ConsoleVersusFloor(benchmark::State &state)
{
    const ScratchFolder folder;
    writeFormulas(folder / "formulas.txt", &SameFormula::quorvane);
    auto command = [&](const char *program, const char *out) {
        return std::string(program) + " <" + (folder / "formulas.txt").string() + " >" +
               (folder / out).string();
    };
    const std::string cli = command(QUORVANE_CLI_PATH, "cli.out");
    const std::string floor = command(QUORVANE_FLOOR_PATH, "floor.out");
    double cliBest = 1e9, floorBest = 1e9;
    for (auto _ : state) {
        const double cliSeconds = timedRun(cli);
        const double floorSeconds = timedRun(floor);
        if (cliSeconds < 0 || floorSeconds < 0) {
            state.SkipWithError("quorvane-cli or the floor failed");
            return;
        }
        state.SetIterationTime(cliSeconds);
        cliBest = std::min(cliBest, cliSeconds);
        floorBest = std::min(floorBest, floorSeconds);
    }
    if (fileText(folder / "cli.out") != fileText(folder / "floor.out"))
        state.SkipWithError("the floor's answers differ from the console's");
    state.counters["cli_s"] = cliBest;
    state.counters["floor_s"] = floorBest;
    state.counters["times_floor"] = cliBest / floorBest;
}
BENCHMARK(BM_ConsoleVersusFloor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

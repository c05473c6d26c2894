// The console front end over 100,000 typical formulas from standard input, side by side with
// bc -l working out the same formulas written in its own syntax.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace {

constexpr int kFormulas = 100000;

struct SameFormula
{
    const char *quorvane;
    const char *bc; // angles in degrees through a(1) = pi/4
};

constexpr std::array<SameFormula, 5> kTypical{{
    {"sin30+2^3*(4-1)/7", "s(30*a(1)/45)+2^3*(4-1)/7"},
    {"12345*6789-1/3", "12345*6789-1/3"},
    {"sqrt16+log100*2", "sqrt(16)+l(100)/l(10)*2"},
    {"(1.5+2.25)*(3-0.5)^2", "(1.5+2.25)*(3-0.5)^2"},
    {"cos60-5c2/4", "c(60*a(1)/45)-(5*4/2)/4"},
}};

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

} // namespace

// Arbitrary bytes as the data file: load them, work out the loaded formulas, save them and
// load the saved file again, which must give back the same slots.
#include "engine/driver.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "recordingreporter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

constexpr const char *kCallsOfLoadedSlots = "f(1,2,3,4)+f(2,-1)*f(3,0,7)";

std::filesystem::path scratchFolder()
{
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    return base / ("quorvane-fuzz-" + std::to_string(getpid()));
}

std::string readBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void runLoadedSlots(const formulas::FormulaStore &store)
{
    engine::EngineState state;
    RecordingReporter reporter;
    formulas::FormulaCalls calls{store};
    engine::Engine engine{state, reporter, &calls};
    engine::ContinousV2(engine, kCallsOfLoadedSlots);
}

// Whatever could be loaded can be saved, and reads back the same.
void checkRoundTrip(const formulas::FormulaStore &loaded, const std::filesystem::path &folder)
{
    RecordingReporter reporter;
    formulas::FormulaStore saved{folder / "saved.dat"};
    saved.FormulaSlots = loaded.FormulaSlots;
    if (!saved.SaveFormula(reporter))
        std::abort();
    const std::string bytes = readBytes(saved.file());
    formulas::FormulaStore again{saved.file()};
    if (!again.LoadFormula(reporter) || again.FormulaSlots != loaded.FormulaSlots)
        std::abort();
    formulas::FormulaStore twice{folder / "twice.dat"};
    twice.FormulaSlots = again.FormulaSlots;
    if (!twice.SaveFormula(reporter) || readBytes(twice.file()) != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::filesystem::path folder = scratchFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / formulas::kDataFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    RecordingReporter reporter;
    formulas::FormulaStore store{file};
    if (!store.LoadFormula(reporter))
        std::abort();
    runLoadedSlots(store);
    checkRoundTrip(store, folder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

// Arbitrary bytes as the data file: load them, save them, and load the saved file again,
// which must give back the same slots.
#include "formulas/formulastore.h"
#include "recordingreporter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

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

// The saved form: exactly one CR LF after each of the 100 slots, and no other line breaks.
bool holdsHundredCrLfLines(const std::string &bytes)
{
    const auto count = [&bytes](char c) { return std::count(bytes.begin(), bytes.end(), c); };
    return count('\r') == formulas::kStoredSlots && count('\n') == formulas::kStoredSlots &&
           bytes.ends_with("\r\n") && bytes.find("\r\r") == std::string::npos;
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
    if (!holdsHundredCrLfLines(bytes))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::filesystem::path folder = scratchFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / files::kDataFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    RecordingReporter reporter;
    formulas::FormulaStore store{file};
    if (!store.LoadFormula(reporter))
        std::abort();
    checkRoundTrip(store, folder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

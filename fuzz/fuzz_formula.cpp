// Arbitrary bytes typed into the main window and entered twice in a row, the first answer
// becoming Ans for the second, against stored formulas that call one another.
#include "calculator/calculator.h"
#include "fuzzstore.h"
#include "recordingreporter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Each entry of a formula full of calls costs thousands of runs under the sanitizers.
constexpr int kEntriesPerInput = 2;

bool containsNoCase(std::string_view text, std::string_view word)
{
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k)
            same = (text[at + k] | 0x20) == word[k];
        if (same)
            return true;
    }
    return false;
}

// An answer never shows a made-up number, and a message always says something.
void checkRun(const std::string &answer, const RecordingReporter &reporter)
{
    if (containsNoCase(answer, "inf") || containsNoCase(answer, "nan"))
        std::abort();
    for (const RecordingReporter::Message &message : reporter.messages) {
        if (message.text.empty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string formula(reinterpret_cast<const char *>(data), size);
    RecordingReporter reporter;
    calculator::Calculator calculator{reporter};
    fillCallingSlots(calculator.store());
    for (int entry = 0; entry < kEntriesPerInput; ++entry) {
        checkRun(calculator.enter(formula), reporter);
        reporter.messages.clear();
    }
    return 0;
}

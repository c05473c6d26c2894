// Arbitrary bytes entered into two calculators side by side, one working out well-formed
// formulas in one scan and one through the stages only: the answers, the messages and Ans
// must be the same after every entry.
#include "sameness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string formula(reinterpret_cast<const char *>(data), size);
    const std::string ans = sameness::kAnsBefore[size % sameness::kAnsBefore.size()];
    if (std::optional<std::string> difference = sameness::difference(formula, ans)) {
        std::fprintf(stderr, "formula '%s': %s\n", formula.c_str(), difference->c_str());
        std::abort();
    }
    return 0;
}

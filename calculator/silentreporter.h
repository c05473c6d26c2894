#pragma once

#include "engine/reporter.h"

#include <string>

namespace calculator {

// Shows nothing, for work whose failures come back in its own results: a sampled point keeps
// its message, a load returns what it could not read.
class SilentReporter : public engine::Reporter
{
public:
    void show(const std::string &, bool) override {}
};

} // namespace calculator

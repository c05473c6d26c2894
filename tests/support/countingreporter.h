#pragma once

#include "engine/reporter.h"

#include <string>

// Counts the messages the engine shows and keeps none, for runs too many to record.
class CountingReporter : public engine::Reporter
{
public:
    void show(const std::string &, bool) override { ++count; }
    long count = 0;
};

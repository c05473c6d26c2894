#pragma once

#include "engine/reporter.h"

#include <cstdio>
#include <string>

// Writes each message to standard error the moment it is shown, a line of its own; a CR LF
// inside a message becomes a newline.
class PrintReporter : public engine::Reporter
{
public:
    void show(const std::string &text, bool informationIcon) override;
};

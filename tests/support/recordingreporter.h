/*
 * Stores messages instead of displaying them, so a test can check their number, text and icon
 * flag, and clear the list between cases.
 */
#pragma once

#include "engine/reporter.h"

#include <string>
#include <vector>

// Keeps every message the engine shows, in order.
class RecordingReporter : public engine::Reporter
{
public:
    struct Message
    {
        std::string text;
        bool informationIcon;
        bool operator==(const Message &) const = default;
    };

    void show(const std::string &text, bool informationIcon) override
    {
        messages.push_back({text, informationIcon});
    }

    std::vector<Message> messages;
};

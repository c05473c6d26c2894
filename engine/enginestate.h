#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The values the stages share for as long as the main window lives.
struct EngineState
{
    std::string AnsText = "0"; // the previous answer, as shown in the answer box
    std::string WorkText;      // the formula between two stages of a run
    std::string CacuResult;    // answer text of the latest flat calculation
    bool CalcAborted = false;  // a division by zero has been reported in this run
    int16_t FormatFailed = 0;  // -1 when format validation refused the formula
};

} // namespace engine

#pragma once

#include <string>

namespace engine {

// What lives from one formula to the next for as long as the calculator does: the previous
// answer. What one formula counts lives in its run; what one stage hands the next travels in
// return values.
struct EngineState
{
    std::string AnsText = "0"; // the previous answer, as shown in the answer box
};

} // namespace engine

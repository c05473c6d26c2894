#include "engine/driver.h"

namespace engine {

std::string ContinousV2(Engine &, const std::string &) { return {}; }
std::string Continous3(Engine &, const std::string &) { return {}; }
void InitializeVar(EngineState &state) { state.AnsText = "0"; }

} // namespace engine

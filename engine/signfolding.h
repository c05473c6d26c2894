#pragma once

#include <string>

namespace engine {

// Tidies the spacing, folds runs of signs into one and upper-cases the text:
// ' 1 -  - 1' -> '1 + 1', ' sin   - 1' -> 'sin-1'.
std::string SecondCheck(std::string InputStr);

} // namespace engine

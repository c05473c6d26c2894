#pragma once

#include <string>

namespace engine {

// Sets every operator, bracket and function name apart by spaces and writes out "ans" and
// "pi": 'sin30+2^3' -> ' sin 30 + 2 ^ 3'. Rewrites Formu in place and returns it.
const std::string &Expand(std::string &Formu, const std::string &AnsText);

} // namespace engine

#pragma once

#include <string>

namespace engine {

// Sets every operator, bracket and function name apart by spaces and writes out "ans" and
// "pi": 'sin30+2^3' -> ' sin 30 + 2 ^ 3'.
[[nodiscard]] std::string Expand(std::string Formu, const std::string &AnsText);

} // namespace engine

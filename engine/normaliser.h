#pragma once

#include <string>
#include <string_view>

namespace engine {

// Pi to 200 decimal places, as "pi" is written out in a formula.
inline constexpr std::string_view kPiDigits =
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482"
    "534211706798214808651328230664709384460955058223172535940812848111745028410270193852110555"
    "964462294895493038196";

// Sets every operator, bracket and function name apart by spaces and writes out "ans" and
// "pi": 'sin30+2^3' -> ' sin 30 + 2 ^ 3'.
[[nodiscard]] std::string Expand(std::string Formu, const std::string &AnsText);

} // namespace engine

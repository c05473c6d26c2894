#include "engine/numbertext.h"
namespace engine {
bool isNumericText(std::string_view) { return false; }
double lenientRead(std::string_view) { return 0; }
std::optional<double> strictRead(std::string_view) { return {}; }
std::string numberText(double) { return {}; }
std::string negativeExponentAsDecimal(const std::string &t) { return t; }
std::string withoutExponentSign(const std::string &t) { return t; }
std::optional<int16_t> roundToInt16(double) { return {}; }
} // namespace engine

#include "engine/normaliser.h"

namespace engine {
std::string Expand(std::string &Formu, const std::string &) { return Formu; }
} // namespace engine

// clang-format off
// Written relative to the file, which the compiler looks beside first, whatever its roots.
#include "../calculator/calculator.h"
#  include \
    "./../history/historykeeper.h"

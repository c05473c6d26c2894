// The history stands beside the calculator, not above it.
#include "calculator/calculator.h"

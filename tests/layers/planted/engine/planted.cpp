// A stage that reaches up to the calculator: the layer check must refuse it.
#include "calculator/calculator.h"

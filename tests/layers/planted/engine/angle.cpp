// A stage that reaches up to the calculator in angle brackets: refused by the build as well.
#include <calculator/calculator.h>

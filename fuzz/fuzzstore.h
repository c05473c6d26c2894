#pragma once

#include "formulas/formulastore.h"

// Stored formulas that exercise the call stage: a plain one, one that calls itself, a pair
// that call each other, and slots that fan out into several calls each.
inline void fillCallingSlots(formulas::FormulaStore &store)
{
    store.FormulaSlots[1] = "x^2+y-z";
    store.FormulaSlots[2] = "f(2,x,y,z)+1";
    store.FormulaSlots[3] = "f(4,x-1)*2";
    store.FormulaSlots[4] = "f(3,x+1)/2";
    store.FormulaSlots[5] = "f(1,x,y,z)+f(1,y,z,x)+f(1,z,x,y)";
    store.FormulaSlots[6] = "f(5,x,y,z)*f(5,y,x,z)-f(7,x)";
    store.FormulaSlots[7] = "sqrt(x)+log(x)/(x-1)";
    store.FormulaSlots[8] = "f(8,x)+f(8,x)";
    store.FormulaSlots[9] = "1e-07*x";
    store.FormulaSlots[10] = "f(9,x)-f(6,x,y,z)";
}

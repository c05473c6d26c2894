#pragma once

#include "formulas/formulastore.h"

// Stored formulas that exercise the call stage: plain ones, one that calls itself, a pair
// that call each other, and slots that fan out into several calls. Fanning out into plain
// slots multiplies the runs of a formula, which the sanitizers slow down many times over, so
// no slot costs more than three runs and a 4096-byte formula of calls stays far below the
// fuzzer's one-second limit. Calls that never end are cheap: the depth limit stops them.
inline void fillCallingSlots(formulas::FormulaStore &store)
{
    store.FormulaSlots[1] = "x^2+y-z";
    store.FormulaSlots[2] = "f(2,x,y,z)+1";
    store.FormulaSlots[3] = "f(4,x-1)*2";
    store.FormulaSlots[4] = "f(3,x+1)/2";
    store.FormulaSlots[5] = "f(1,x,y,z)-f(1,y,z,x)";
    store.FormulaSlots[6] = "f(5,x,y,z)*f(8,x)";
    store.FormulaSlots[7] = "sqrt(x)+log(x)/(x-1)";
    store.FormulaSlots[8] = "f(8,x)+f(8,y)";
    store.FormulaSlots[9] = "x/10000000";
    store.FormulaSlots[10] = "f(9,x)-f(7,y,z)";
}

// The safe-file layer knows no stored formulas: the layer check must refuse this.
#include "formulas/formulastore.h"

// clang-format off
// Every other form an include can take.
#include_next <formulas/formulastore.h>
	#	include	"..\formulas\formulastore.h"
#include "files/../formulas/formulastore.h"
#include <../calculator/calculator/calculator.h>
#include FORMULAS_HEADER

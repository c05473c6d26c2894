#pragma once

#include <cmath>

namespace calculator {

// The smallest step of 1, 2 or 5 times a power of ten with which at most `most` steps cover
// span: the steps a user reads off an axis or types as a table's STEP (0.1, 0.2, 0.5, 1, 2 ...).
// span and most must be positive and finite.
inline double niceStep(double span, int most)
{
    const double rough = span / most;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough * (1 - 1e-12))
            return factor * power;
    return 10 * power;
}

} // namespace calculator

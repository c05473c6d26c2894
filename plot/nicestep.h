#pragma once

#include <cmath>

namespace plot {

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

// The largest step of the same kind with which at least `least` steps cover span: a grid of
// such steps has a point in every one of `least` equal parts of span, and the decimals a user
// types are among its points. span and least must be positive and finite.
inline double niceStepAtMost(double span, int least)
{
    const double rough = span / least;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {10.0, 5.0, 2.0, 1.0})
        if (factor * power <= rough * (1 + 1e-12))
            return factor * power;
    return power / 2; // log10 rounded up to the next power of ten
}

} // namespace plot

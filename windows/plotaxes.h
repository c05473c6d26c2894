#pragma once

#include <QString>

#include <functional>
#include <vector>

// Where the axis lines of the plot fall and how they are labelled, as a plotting tool does
// it: on steps of 1, 2 or 5 times a power of ten, each label the exact decimal of its line.
namespace plotaxes {

// A step of mantissa x 10^exponent, the mantissa a whole number; multiples of it are worked
// out from whole numbers so that 3 x 0.1 is the double nearest 0.3, not 0.30000000000000004.
struct DecimalStep
{
    double mantissa = 1;
    int exponent = 0;

    double times(double count) const;
    double value() const { return times(1); }
};

// The 1, 2 or 5 x 10^k step that gives at most `most` steps over span.
DecimalStep tickStep(double span, int most);

struct Tick
{
    double value;
    QString label;
};

// The lines from low to high on the step for at most `most` steps, 0 among them whenever it
// is in range.
std::vector<Tick> ticksFor(double low, double high, int most);

// An axis carries at most this many labels.
inline constexpr int kMostLabels = 10;

// The lines of an axis `pixels` long from low to high: the finest step, of those ticksFor
// gives, at which at most kMostLabels labels stand on it and no label comes within gap of the
// next. extent is the room a label takes along the axis (its width on a horizontal axis, its
// height on a vertical one), each label centred on its line. Before the axis has a length,
// about eight lines.
std::vector<Tick> ticksFitting(double low, double high, double pixels,
                               const std::function<double(const QString &label)> &extent,
                               double gap);

// A multiple of step written with no more decimals than step has and no trailing zeros,
// never "-0"; in exponent form (1E+21, 1E-07) where the plain form would pass 12 characters.
QString decimalText(double value, const DecimalStep &step);

// The step of the fewest decimals that still tells apart two values pixel apart.
DecimalStep pixelStep(double pixel);

// value rounded to a multiple of step.
double roundedTo(double value, const DecimalStep &step);

} // namespace plotaxes

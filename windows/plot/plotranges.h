#pragma once

#include <QString>

#include <map>

// The ranges a plot window of a slot was left with, so that the next plot of that slot in
// the same run opens where the user left it. The boxes' texts are kept as typed.
struct PlotRanges
{
    QString from;
    QString to;
    QString low;
    QString high;
    QString tableFrom;
    QString tableTo;
    QString tableStep;
    bool tableOwnRange = false; // the user set the table's range rather than the plot
};

// By slot number.
using PlotMemory = std::map<int, PlotRanges>;

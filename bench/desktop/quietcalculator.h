#pragma once

#include "calculator/calculator.h"
#include "calculator/silentreporter.h"

#include <QTemporaryDir>

#include <string>

// A calculator whose messages go nowhere, its stored formulas kept in a folder of its own.
struct QuietCalculator
{
    calculator::SilentReporter quiet;
    QTemporaryDir folder;
    calculator::Calculator calculator{folder.filePath(QStringLiteral("f.dat")).toStdString(),
                                      quiet};
};

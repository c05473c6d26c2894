#pragma once

#include "calculator/calculator.h"
#include "engine/reporter.h"

#include <QTemporaryDir>

#include <string>

// A calculator whose messages go nowhere, its stored formulas kept in a folder of its own.
struct QuietCalculator
{
    class Quiet : public engine::Reporter
    {
    public:
        void show(const std::string &, bool) override {}
    };

    Quiet quiet;
    QTemporaryDir folder;
    calculator::Calculator calculator{folder.filePath(QStringLiteral("f.dat")).toStdString(),
                                      quiet};
};

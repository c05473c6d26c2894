#pragma once

#include "recordingreporter.h"

#include "calculator/calculator.h"
#include "windows/frmformula.h"

#include <QTemporaryDir>

#include <filesystem>

// A calculator that records its messages, and the formula editor on it. The store's file is
// the one given, or one in a temporary folder of the rig's own.
struct EditorRig
{
    // folder is made first, as the first member, so the store can be given a path in it.
    EditorRig() : calculator(files::dataFilePath(folder.path().toStdString()), reporter) {}
    explicit EditorRig(const std::filesystem::path &file) : calculator(file, reporter) {}

    QTemporaryDir folder;
    RecordingReporter reporter;
    calculator::Calculator calculator;
    formulas::FormulaStore &store = calculator.store();
    FrmFormula editor{calculator};
};

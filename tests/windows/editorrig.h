#pragma once

#include "recordingreporter.h"

#include "engine/engine.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "windows/frmformula.h"

#include <QTemporaryDir>

#include <filesystem>

// A store, an engine that records its messages, and the formula editor on both. The store's
// file is the one given, or one in a temporary folder of the rig's own.
struct EditorRig
{
    // folder is made first, as the first member, so the store can be given a path in it.
    EditorRig() : store(formulas::dataFilePath(folder.path().toStdString())), calls(store) {}
    explicit EditorRig(const std::filesystem::path &file) : store(file), calls(store) {}

    QTemporaryDir folder;
    engine::EngineState state;
    RecordingReporter reporter;
    formulas::FormulaStore store;
    formulas::FormulaCalls calls;
    engine::Engine engine{state, reporter, &calls};
    FrmFormula editor{store, engine};
};

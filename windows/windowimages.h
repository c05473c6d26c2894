#pragma once

#include <QCursor>
#include <QIcon>

// The main window's own pictures, drawn here rather than shipped as files.

// A small calculator, 16 x 16.
QIcon mainWindowIcon();

// A 32 x 32 arrow with a small calculator at its foot; the hot spot is the arrow's tip.
QCursor mainWindowCursor();

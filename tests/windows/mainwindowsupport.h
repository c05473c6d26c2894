#pragma once

// What the main window's tests share: a reporter that keeps the engine's messages instead of
// showing them, and the watch over modal windows.
#include "modalwatch.h"
#include "recordingreporter.h"

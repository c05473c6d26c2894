#pragma once

class QWidget;

// F1 opens Help over the window, modally, as it does in the calculator window.
void installHelpKey(QWidget &window);

#pragma once

class QWidget;

// Draws a thin outline around control while it has the keyboard focus, for controls whose
// style shows none (a scroll bar, say). The outline lies in the margin around the control and
// takes no clicks.
void outlineWhileFocused(QWidget *control);

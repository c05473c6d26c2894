#pragma once

// Tells the desktop which launcher, icon and taskbar button the program's windows belong to:
// its one identity, kQuorvaneAppId. One implementation per system is built.
void declareDesktopIdentity();

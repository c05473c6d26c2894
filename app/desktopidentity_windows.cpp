#include "app/desktopidentity.h"

#include "quorvane/version.h"

#include <QString>

#include <windows.h>

#include <shobjidl.h>

// The application ID, which the taskbar matches with the Start menu's shortcut (the installer
// gives it the same ID), so that a pinned Quorvane and its running windows share one button.
void declareDesktopIdentity()
{
    SetCurrentProcessExplicitAppUserModelID(
        reinterpret_cast<PCWSTR>(QString::fromLatin1(kQuorvaneAppId).utf16()));
}

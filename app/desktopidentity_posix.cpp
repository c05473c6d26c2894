#include "app/desktopidentity.h"

#include "quorvane/version.h"

#include <QGuiApplication>

// The launcher's file name without .desktop, which Wayland and X11 desktops match.
void declareDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kQuorvaneAppId));
}

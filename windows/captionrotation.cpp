/*
 * Steps a counter through four phases and hands out a caption only when it changes: from 0, the
 * first tick gives the name, the second the version, the next two nothing.
 */
#include "windows/captionrotation.h"

#include "quorvane/version.h"

QString CaptionRotation::nameCaption()
{
    return QStringLiteral("Quorvane- Mirabex by Tobrin");
}

QString CaptionRotation::versionCaption()
{
    return QStringLiteral("Version ") + QString::fromLatin1(kQuorvaneVersion) +
           QStringLiteral(" - Release date: ") + QStringLiteral("7/3/2005");
}

std::optional<QString> CaptionRotation::tick()
{
    CaptionPhase = (CaptionPhase + 1) % 4;
    switch (CaptionPhase) {
    case 1:
        return nameCaption();
    case 2:
        return versionCaption();
    default:
        return std::nullopt;
    }
}

/*
 * Reads and writes the history settings through a QSettings opened afresh for each call, so
 * nothing is cached here in between.
 */
#include "settings/historysettings.h"

#include "settings/keephistory.h"

#include <QSettings>

namespace historysettings {

namespace {

const char *const kOrganisation = "Quorvane";
const char *const kApplication = "Quorvane";
const char *const kGeometryKey = "History/WindowGeometry";

QSettings settings()
{
    // QSettings cannot be copied, so this has to return an unnamed temporary, built directly in
    // the caller.
    return QSettings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
}

} // namespace

bool keepBetweenRuns()
{
    // The default for a missing key has to match the fallback in keepHistoryBetweenRuns().
    return settings().value(QString::fromLatin1(kKeepKey), true).toBool();
}

void setKeepBetweenRuns(bool keep)
{
    settings().setValue(QString::fromLatin1(kKeepKey), keep);
}

QByteArray windowGeometry()
{
    return settings().value(QString::fromLatin1(kGeometryKey)).toByteArray();
}

void setWindowGeometry(const QByteArray &geometry)
{
    settings().setValue(QString::fromLatin1(kGeometryKey), geometry);
}

} // namespace historysettings

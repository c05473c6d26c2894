#pragma once

#include <QByteArray>

// The History window's settings, kept in the user's settings for this program (QSettings; on
// Linux ~/.config/Quorvane/Quorvane.conf). The console's prompt obeys "Keep history between
// runs" too.
namespace settings {

// "Keep history between runs": on unless the user turned it off.
bool keepBetweenRuns();
void setKeepBetweenRuns(bool keep);

// The History window's size and place when it was last closed (QWidget::saveGeometry); empty
// before the first time.
QByteArray windowGeometry();
void setWindowGeometry(const QByteArray &geometry);

} // namespace settings

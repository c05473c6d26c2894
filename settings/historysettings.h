#pragma once

// The History window's one setting, kept in the user's settings for this program (QSettings;
// on Linux ~/.config/Quorvane/Quorvane.conf). The console's prompt obeys it too.
namespace historysettings {

// "Keep history between runs": on unless the user turned it off.
bool keepBetweenRuns();
void setKeepBetweenRuns(bool keep);

} // namespace historysettings

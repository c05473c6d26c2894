#pragma once

// The History window's one setting, kept in the user's settings for this program.
namespace historysettings {

// "Keep history between runs": on unless the user turned it off.
bool keepBetweenRuns();
void setKeepBetweenRuns(bool keep);

} // namespace historysettings

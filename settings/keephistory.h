#pragma once

// "Keep history between runs", the History window's switch that the console's prompt obeys
// too. Read without Qt (settings/storedsettings.h); the window writes it with QSettings.
namespace historysettings {

inline constexpr const char *kKeepKey = "History/KeepBetweenRuns";

// On unless the user turned it off.
bool keepHistoryBetweenRuns();

} // namespace historysettings

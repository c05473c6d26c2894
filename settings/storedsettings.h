#pragma once

#include <optional>
#include <string_view>

// The user's settings of this program read without Qt, from where QSettings keeps them for
// organisation and application "Quorvane", so that a program that needs one setting need not
// load Qt's libraries to learn it. One implementation per system, chosen at build time: on
// Linux QSettings' INI files (storedsettings_unix.cpp), on Windows the registry
// (storedsettings_windows.cpp).
namespace settings {

// The switch stored under key ("History/KeepBetweenRuns"), read as QVariant::toBool reads it;
// nothing when no settings file holds the key, or holds a value the programs never write.
std::optional<bool> storedSwitch(std::string_view key);

} // namespace settings

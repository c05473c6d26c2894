#include "settings/keephistory.h"

#include "settings/storedsettings.h"

namespace settings {

bool keepHistoryBetweenRuns()
{
    return settings::storedSwitch(kKeepKey).value_or(true);
}

} // namespace settings

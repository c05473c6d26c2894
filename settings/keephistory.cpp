/*
 * Reads the keep-history switch through storedSwitch, counting no value as on.
 */
#include "settings/keephistory.h"

#include "settings/storedsettings.h"

namespace historysettings {

bool keepHistoryBetweenRuns()
{
    return settings::storedSwitch(kKeepKey).value_or(true);
}

} // namespace historysettings

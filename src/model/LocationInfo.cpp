/*
 * Builds the record of a campaign location and keeps its two lasting marks, completed and logged,
 * in the preferences store. Both keys derive from the location's name stem, so copies of a record
 * share the same marks, and two locations with the same stem would share them too.
 */
#include "model/LocationInfo.h"

#include <utility>

#include "engine/core/Preferences.h"
#include "services/AnalyticsIntegration.h"

namespace game {

// Delegates to the longer constructor, so the opponent starts with 100 gold unless told otherwise.
LocationInfo::LocationInfo(std::string prefsUniqueName, int backgroundIndex, int playerCastleIndex,
                           int opponentCastleIndex, int starsToUnlock, std::string missionText,
                           int playerAvailableUnitTypes, int playerStartGold,
                           bool showUnitActionsDarkBackground)
    : LocationInfo(std::move(prefsUniqueName), backgroundIndex, playerCastleIndex,
                   opponentCastleIndex, starsToUnlock, std::move(missionText),
                   playerAvailableUnitTypes, playerStartGold, showUnitActionsDarkBackground,
                   kDefaultOpponentStartGold) {}

LocationInfo::LocationInfo(std::string prefsUniqueName, int backgroundIndex, int playerCastleIndex,
                           int opponentCastleIndex, int starsToUnlock, std::string missionText,
                           int playerAvailableUnitTypes, int playerStartGold,
                           bool showUnitActionsDarkBackground, int opponentStartGold)
    : _backgroundIndex(backgroundIndex),
      _playerCastleIndex(playerCastleIndex),
      _opponentCastleIndex(opponentCastleIndex),
      _starsToUnlock(starsToUnlock),
      _uniquePrefsName(std::move(prefsUniqueName)),
      _missionText(std::move(missionText)),
      _playerAvailableUnitTypes(playerAvailableUnitTypes),
      _playerStartGold(playerStartGold),
      _showUnitActionsDarkBackground(showUnitActionsDarkBackground),
      _opponentStartGold(opponentStartGold) {}

bool LocationInfo::IsCompleted() const {
    // The stem comes first here: "0_3" gives "0_3COMPLETE".
    return engine::Preferences::Current().GetInt(_uniquePrefsName + COMPLETE, 0) == 1;
}

// Const because only the store changes, not the object. Passing false writes 0 and keeps the key.
void LocationInfo::SetIsCompleted(bool value) const {
    engine::Preferences::Current().SetInt(_uniquePrefsName + COMPLETE, value ? 1 : 0);
}

void LocationInfo::OnLogLevelComplete() const {
    engine::Preferences& prefs = engine::Preferences::Current();
    // The stem comes last here, as in "LOG_COMPLETE0_3", which keeps this mark apart from the
    // completed flag; neither function consults the other's key.
    const std::string key = std::string(LOG_COMPLETE) + _uniquePrefsName;
    if (prefs.GetInt(key, 0) == 1) {
        return;
    }
    AnalyticsIntegration::LogEvent("Completed " + _uniquePrefsName);
    // Written after the event is sent, so a stop between the two can repeat the event but not lose
    // it.
    prefs.SetInt(key, 1);
}

}  // namespace game

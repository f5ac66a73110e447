#pragma once
// LocationInfo: one location of the campaign, a castle battle with its scenery, both bases, the
// mission line shown on the map, how many build buttons the player gets and the start gold of
// both sides. All fields are set once by a constructor. `IsCompleted` is not held in memory: it
// reads and writes the location's flag in the preferences store (key stem + "COMPLETE"), so a
// star once earned is never lost.

#include <string>

namespace game {

class LocationInfo {
public:
    static constexpr const char* COMPLETE = "COMPLETE";
    static constexpr const char* LOG_COMPLETE = "LOG_COMPLETE";
    static constexpr int kDefaultOpponentStartGold = 100;

    LocationInfo(std::string prefsUniqueName, int backgroundIndex, int playerCastleIndex,
                 int opponentCastleIndex, int starsToUnlock, std::string missionText,
                 int playerAvailableUnitTypes, int playerStartGold,
                 bool showUnitActionsDarkBackground);
    LocationInfo(std::string prefsUniqueName, int backgroundIndex, int playerCastleIndex,
                 int opponentCastleIndex, int starsToUnlock, std::string missionText,
                 int playerAvailableUnitTypes, int playerStartGold,
                 bool showUnitActionsDarkBackground, int opponentStartGold);

    int BackgroundIndex() const { return _backgroundIndex; }
    int PlayerCastleIndex() const { return _playerCastleIndex; }
    int OpponentCastleIndex() const { return _opponentCastleIndex; }
    int StarsToUnlock() const { return _starsToUnlock; }
    // The key stem: zone, "_", location ("0_3").
    const std::string& UniquePrefsName() const { return _uniquePrefsName; }
    const std::string& MissionText() const { return _missionText; }
    int PlayerAvailableUnitTypes() const { return _playerAvailableUnitTypes; }
    int PlayerStartGold() const { return _playerStartGold; }
    bool ShowUnitActionsDarkBackground() const { return _showUnitActionsDarkBackground; }
    int OpponentStartGold() const { return _opponentStartGold; }

    // Reads and writes the preferences store at the moment of the call.
    bool IsCompleted() const;
    void SetIsCompleted(bool value) const;

    // The "Completed <stem>" analytics event, sent once per location for the life of the store.
    void OnLogLevelComplete() const;

private:
    int _backgroundIndex;
    int _playerCastleIndex;
    int _opponentCastleIndex;
    int _starsToUnlock;
    std::string _uniquePrefsName;
    std::string _missionText;
    int _playerAvailableUnitTypes;
    int _playerStartGold;
    bool _showUnitActionsDarkBackground;
    int _opponentStartGold;
};

}  // namespace game

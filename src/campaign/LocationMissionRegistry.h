#pragma once
// LocationMissionRegistry: the campaign's fixed catalogue of 4 zones and 27 locations, and the
// star arithmetic over it. Static only. `Init` builds the catalogue once; every query needs it
// built. Indexes are trusted: zones 0 to 3, locations 0 to the zone's size - 1 (the map derives
// them from its own buttons).
//
// A star is a completed location. A zone other than the first unlocks with 5 stars of the zone
// directly before it (earlier zones do not count); inside an unlocked zone a location unlocks with
// its `StarsToUnlock` stars of that same zone.

#include <array>
#include <string>
#include <vector>

#include "campaign/MissionObjective.h"
#include "model/LocationInfo.h"

namespace game {

class LocationMissionRegistry {
public:
    static constexpr const char* ZONE_UNLOCKED_NOTIFICATION_SHOWED =
        "ZONE_UNLOCKED_NOTIFICATION_SHOWED";
    static constexpr int kZoneCount = 4;

    inline static std::vector<std::vector<LocationInfo>> LocationInfoList;
    inline static bool _inited = false;
    inline static std::array<std::string, kZoneCount> ZoneNames;

    static void Init();

    static const LocationInfo& GetLocationInfo(int zone, int location);
    static int GetStarsCount(int zone);
    static int GetStarsMax(int zone);
    // Stars needed in the zone before `currentZoneIndex` to unlock it (0 for the first zone).
    static int MinStarsToUnlockNextZone(int currentZoneIndex);
    static int GetNeededStarsToUnlockZone(int zoneIndex);
    static bool IsZoneLocked(int zoneIndex);
    // Logs "IsZoneLocked <zone> = True|False" first.
    static bool GetIsLocationLocked(int zone, int location);
    static std::string GetObjectiveText(const MissionObjective& objective);
    static bool IsZoneUnlockedNotificationShowed(int zoneIndex);
    static void SetZoneUnlockedNotificationShowed(int zoneIndex);

    // The location whose key stem is `stem` ("2_4"), or null; for the command line and tests.
    static const LocationInfo* FindLocation(const std::string& stem, int* zone = nullptr,
                                            int* location = nullptr);

private:
    inline static const std::array<int, 5> _minStarsToUnlockNextZone = {0, 5, 5, 5, 5};
};

}  // namespace game

/*
 * Holds the campaign's catalogue of zones and locations and works out from completed locations
 * what is open. Init fills the lists, and the lookups then address them by zone and location
 * position, so the order of the rows matters. Locking has two levels: a zone opens through stars
 * earned in the zone before it, a location through stars earned in its own zone. Stars are counted
 * afresh on every query, so nothing here needs refreshing after a win. Only FindLocation calls
 * Init itself; the other lookups rely on it having run.
 */
#include "campaign/LocationMissionRegistry.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace game {

void LocationMissionRegistry::Init() {
    // Built once for the process and read-only afterwards; worlds on two threads may ask at once.
    static std::mutex building;
    // Taken before the flag is read, so a second caller waits until the lists are complete instead
    // of seeing them half built.
    std::lock_guard lock(building);
    if (_inited) {
        return;
    }
    ZoneNames = {"Northumbria", "The Levant", "Alpha Centauri", "Hell"};
    // Starts from an empty list, so a build that was cut short by an exception leaves no zones to
    // be doubled.
    LocationInfoList = {};

    std::vector<LocationInfo> northumbria;
    northumbria.emplace_back("0_0", 0, 0, 0, 0, "Destroy the Obrisal Dynasty", 2, 500, false);
    northumbria.emplace_back("0_1", 1, 0, 1, 1, "The Ukhousian Dynasty must fall", 3, 200, false);
    northumbria.emplace_back("0_2", 2, 1, 2, 1, "Obliterate the Hosha Kingdom", 3, 200, false);
    northumbria.emplace_back("0_3", 3, 1, 3, 2, "Burn down the Oqaris Kingdom", 4, 200, false);
    northumbria.emplace_back("0_4", 4, 2, 4, 3, "Vanquish the Midour Dynasty", 4, 200, false);
    northumbria.emplace_back("0_5", 5, 2, 5, 4, "Destroy the Yiddearian Kingdom", 5, 200, false);
    northumbria.emplace_back("0_6", 6, 1, 6, 4, "Capture the Chaiyurus Dynasty", 5, 200, false);

    std::vector<LocationInfo> levant;
    levant.emplace_back("1_0", 20, 3, 9, 0, "Defeat the Gaiyura Kingdom", 6, 300, false);
    levant.emplace_back("1_1", 21, 4, 10, 0, "Obliterate the Daequca Dynasty", 6, 300, false);
    levant.emplace_back("1_2", 22, 4, 11, 0, "The Elakrumor Kingdom must fall", 6, 300, false);
    levant.emplace_back("1_3", 15, 0, 15, 2, "Vanquish the Pheadora Dynasty", 6, 300, true);
    levant.emplace_back("1_4", 18, 0, 13, 2, "Defeat the Godel Kingdom", 7, 300, true);
    levant.emplace_back("1_5", 29, 0, 12, 3, "The Situs Kingdom must be destroyed", 7, 300, true);
    levant.emplace_back("1_6", 28, 0, 14, 4, "Destroy the Chaeris Empire", 7, 300, true);

    std::vector<LocationInfo> centauri;
    centauri.emplace_back("2_0", 24, 0, 24, 0, "Destroy the Ledel Dynasty", 10, 100, false);
    centauri.emplace_back("2_1", 25, 0, 25, 1, "Invade the Naemore Kingdom", 10, 100, false);
    centauri.emplace_back("2_2", 30, 0, 26, 2, "Capture the Auprodour Empire", 10, 100, false);
    centauri.emplace_back("2_3", 31, 0, 27, 3, "Destroy the Phira Empire", 10, 100, false);
    centauri.emplace_back("2_4", 32, 0, 28, 3, "The Crousinao Empire must fall", 10, 100, false);
    centauri.emplace_back("2_5", 33, 0, 29, 4, "Obliterate the Aslopotish Empire", 10, 100, false);

    std::vector<LocationInfo> hell;
    hell.emplace_back("3_0", 35, 0, 17, 0, "Destroy the Ivagary Kingdom", 8, 200, false);
    hell.emplace_back("3_1", 36, 0, 18, 0, "The Doubbicuria Kingdom must fall", 8, 200, false);
    hell.emplace_back("3_2", 37, 0, 19, 1, "The Qaesrisal Dynasty must end", 8, 200, false);
    hell.emplace_back("3_3", 38, 0, 20, 2, "Destroy the Uvrusidel Kingdom", 8, 200, false);
    // The only row that passes a tenth argument; the others leave it at its default.
    hell.emplace_back("3_4", 39, 0, 30, 3, "The Xeyeagary Kingdom must fall!", 9, 200, false, 400);
    hell.emplace_back("3_5", 40, 0, 22, 4, "Obliterate the Ekraiccoburg Empire", 9, 200, false);
    hell.emplace_back("3_6", 41, 0, 23, 4, "Vanquish the Okathen Kingdom", 9, 200, false);

    // The push order fixes the zone indices: 0 to 3, matching the order of ZoneNames.
    LocationInfoList.push_back(std::move(northumbria));
    LocationInfoList.push_back(std::move(levant));
    LocationInfoList.push_back(std::move(centauri));
    LocationInfoList.push_back(std::move(hell));
    // Set last, so a build that throws is tried again by the next call.
    _inited = true;
}

// Both indices are checked: at() throws std::out_of_range when one is too large, when it is
// negative (the cast makes it huge) or when the lists are still empty.
const LocationInfo& LocationMissionRegistry::GetLocationInfo(int zone, int location) {
    return LocationInfoList.at(static_cast<size_t>(zone)).at(static_cast<size_t>(location));
}

// A completed location is worth exactly one star, so the zone's maximum is its number of
// locations: seven for zone 0, six for zone 2.
int LocationMissionRegistry::GetStarsCount(int zone) {
    int stars = 0;
    for (const LocationInfo& l : LocationInfoList.at(static_cast<size_t>(zone))) {
        stars += l.IsCompleted() ? 1 : 0;
    }
    return stars;
}

int LocationMissionRegistry::GetStarsMax(int zone) {
    return static_cast<int>(LocationInfoList.at(static_cast<size_t>(zone)).size());
}

// The entry belongs to the zone being opened, not the one before it: IsZoneLocked(2) compares the
// stars of zone 1 with entry 2.
int LocationMissionRegistry::MinStarsToUnlockNextZone(int currentZoneIndex) {
    return _minStarsToUnlockNextZone.at(static_cast<size_t>(currentZoneIndex));
}

int LocationMissionRegistry::GetNeededStarsToUnlockZone(int zoneIndex) {
    return MinStarsToUnlockNextZone(zoneIndex);
}

// The first zone is open without touching the lists. A later one looks only at the stars of its
// direct predecessor, and reaching the minimum exactly opens it.
bool LocationMissionRegistry::IsZoneLocked(int zoneIndex) {
    if (zoneIndex <= 0) {
        return false;
    }
    return GetStarsCount(zoneIndex - 1) < MinStarsToUnlockNextZone(zoneIndex);
}

// A locked zone locks all its locations. In an open zone a location that needs two stars opens
// once two locations of that same zone are completed.
bool LocationMissionRegistry::GetIsLocationLocked(int zone, int location) {
    const bool zoneLocked = IsZoneLocked(zone);
    engine::Log("IsZoneLocked " + std::to_string(zone) + " = " + (zoneLocked ? "True" : "False"));
    if (zoneLocked) {
        return true;
    }
    return GetStarsCount(zone) < GetLocationInfo(zone, location).StarsToUnlock();
}

std::string LocationMissionRegistry::GetObjectiveText(const MissionObjective&) {
    return {};
}

// Each zone has its own key, the prefix followed by its index; a key never written reads 0 and
// counts as not shown.
bool LocationMissionRegistry::IsZoneUnlockedNotificationShowed(int zoneIndex) {
    return engine::Preferences::Current().GetInt(
               ZONE_UNLOCKED_NOTIFICATION_SHOWED + std::to_string(zoneIndex), 0) == 1;
}

void LocationMissionRegistry::SetZoneUnlockedNotificationShowed(int zoneIndex) {
    engine::Preferences::Current().SetInt(
        ZONE_UNLOCKED_NOTIFICATION_SHOWED + std::to_string(zoneIndex), 1);
}

// Searches zone by zone and returns the first match, or nullptr. The two output pointers are
// optional and are written only on a match, so callers must check the result before using them.
// The returned pointer refers into the catalogue and must not be freed.
const LocationInfo* LocationMissionRegistry::FindLocation(const std::string& stem, int* zone,
                                                          int* location) {
    Init();
    for (size_t z = 0; z < LocationInfoList.size(); ++z) {
        for (size_t l = 0; l < LocationInfoList[z].size(); ++l) {
            if (LocationInfoList[z][l].UniquePrefsName() == stem) {
                if (zone) {
                    *zone = static_cast<int>(z);
                }
                if (location) {
                    *location = static_cast<int>(l);
                }
                return &LocationInfoList[z][l];
            }
        }
    }
    return nullptr;
}

}  // namespace game

// The campaign catalogue: every location's record, the stars, and the zone and location locks
// read from the completion flags in the preferences store.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FreshPreferences.h"
#include "campaign/LocationMissionRegistry.h"
#include "campaign/MissionObjective.h"
#include "engine/core/Log.h"
#include "model/LocationInfo.h"
#include "services/AnalyticsIntegration.h"

namespace {

using game::LocationInfo;
using game::LocationMissionRegistry;

// Compares the campaign catalogue with a full table of expected records, then checks the progress
// rules that rest on it. Each test gets its own preferences store and an initialised registry.
// Completing a location writes a flag to that store, and star counts and locks are worked out from
// those flags, so a test builds up progress step by step and the order of its steps matters. The
// remaining tests cover the flags for one-time events and announcements, the objectives, and the
// lookup by stem.
class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocationMissionRegistry::Init();
        // The event list is static and would carry over from one test to the next, while
        // CompletionEventIsSentOncePerLocation compares the whole list.
        game::AnalyticsIntegration::ClearLoggedEvents();
    }
    engine::Preferences& Prefs() { return prefs.Store(); }
    static void Complete(int zone, int count) {
        // Marks locations 0 to count - 1 and clears none, so calls overlap rather than add up:
        // Complete(0, 4) followed by Complete(0, 5) leaves five stars, not nine.
        for (int l = 0; l < count; ++l) {
            LocationMissionRegistry::GetLocationInfo(zone, l).SetIsCompleted(true);
        }
    }

    // As a member it is constructed before SetUp runs, so the store is in place when Init is
    // called.
    testsupport::FreshPreferences prefs;
};

// One expected record. The stem is zone and location joined by an underscore, and it is also the
// base of the location's preference keys.
struct Row {
    const char* stem;
    int background, playerCastle, opponentCastle, stars;
    const char* mission;
    int units, gold;
    bool dark;
    int opponentGold;
};

// The whole catalogue, in build order.
const std::vector<std::vector<Row>> kCatalogue = {
    {{"0_0", 0, 0, 0, 0, "Destroy the Obrisal Dynasty", 2, 500, false, 100},
     {"0_1", 1, 0, 1, 1, "The Ukhousian Dynasty must fall", 3, 200, false, 100},
     {"0_2", 2, 1, 2, 1, "Obliterate the Hosha Kingdom", 3, 200, false, 100},
     {"0_3", 3, 1, 3, 2, "Burn down the Oqaris Kingdom", 4, 200, false, 100},
     {"0_4", 4, 2, 4, 3, "Vanquish the Midour Dynasty", 4, 200, false, 100},
     {"0_5", 5, 2, 5, 4, "Destroy the Yiddearian Kingdom", 5, 200, false, 100},
     {"0_6", 6, 1, 6, 4, "Capture the Chaiyurus Dynasty", 5, 200, false, 100}},
    {{"1_0", 20, 3, 9, 0, "Defeat the Gaiyura Kingdom", 6, 300, false, 100},
     {"1_1", 21, 4, 10, 0, "Obliterate the Daequca Dynasty", 6, 300, false, 100},
     {"1_2", 22, 4, 11, 0, "The Elakrumor Kingdom must fall", 6, 300, false, 100},
     {"1_3", 15, 0, 15, 2, "Vanquish the Pheadora Dynasty", 6, 300, true, 100},
     {"1_4", 18, 0, 13, 2, "Defeat the Godel Kingdom", 7, 300, true, 100},
     {"1_5", 29, 0, 12, 3, "The Situs Kingdom must be destroyed", 7, 300, true, 100},
     {"1_6", 28, 0, 14, 4, "Destroy the Chaeris Empire", 7, 300, true, 100}},
    {{"2_0", 24, 0, 24, 0, "Destroy the Ledel Dynasty", 10, 100, false, 100},
     {"2_1", 25, 0, 25, 1, "Invade the Naemore Kingdom", 10, 100, false, 100},
     {"2_2", 30, 0, 26, 2, "Capture the Auprodour Empire", 10, 100, false, 100},
     {"2_3", 31, 0, 27, 3, "Destroy the Phira Empire", 10, 100, false, 100},
     {"2_4", 32, 0, 28, 3, "The Crousinao Empire must fall", 10, 100, false, 100},
     {"2_5", 33, 0, 29, 4, "Obliterate the Aslopotish Empire", 10, 100, false, 100}},
    {{"3_0", 35, 0, 17, 0, "Destroy the Ivagary Kingdom", 8, 200, false, 100},
     {"3_1", 36, 0, 18, 0, "The Doubbicuria Kingdom must fall", 8, 200, false, 100},
     {"3_2", 37, 0, 19, 1, "The Qaesrisal Dynasty must end", 8, 200, false, 100},
     {"3_3", 38, 0, 20, 2, "Destroy the Uvrusidel Kingdom", 8, 200, false, 100},
     {"3_4", 39, 0, 30, 3, "The Xeyeagary Kingdom must fall!", 9, 200, false, 400},
     {"3_5", 40, 0, 22, 4, "Obliterate the Ekraiccoburg Empire", 9, 200, false, 100},
     {"3_6", 41, 0, 23, 4, "Vanquish the Okathen Kingdom", 9, 200, false, 100}},
};

TEST_F(CampaignTest, CatalogueHoldsEveryLocationInOrder) {
    // Stops the test on a mismatch, because the loops below index the registry by the size of the
    // expected table.
    ASSERT_EQ(LocationMissionRegistry::LocationInfoList.size(), kCatalogue.size());
    const char* zoneNames[] = {"Northumbria", "The Levant", "Alpha Centauri", "Hell"};
    for (size_t z = 0; z < kCatalogue.size(); ++z) {
        EXPECT_EQ(LocationMissionRegistry::ZoneNames[z], zoneNames[z]);
        // A zone's maximum is its number of locations, as each gives one star: 7, 7, 6 and 7.
        EXPECT_EQ(LocationMissionRegistry::GetStarsMax(static_cast<int>(z)),
                  static_cast<int>(kCatalogue[z].size()));
        for (size_t l = 0; l < kCatalogue[z].size(); ++l) {
            const Row& want = kCatalogue[z][l];
            const LocationInfo& got =
                LocationMissionRegistry::GetLocationInfo(static_cast<int>(z), static_cast<int>(l));
            SCOPED_TRACE(want.stem);
            EXPECT_EQ(got.UniquePrefsName(), want.stem);
            EXPECT_EQ(got.BackgroundIndex(), want.background);
            EXPECT_EQ(got.PlayerCastleIndex(), want.playerCastle);
            EXPECT_EQ(got.OpponentCastleIndex(), want.opponentCastle);
            EXPECT_EQ(got.StarsToUnlock(), want.stars);
            EXPECT_EQ(got.MissionText(), want.mission);
            EXPECT_EQ(got.PlayerAvailableUnitTypes(), want.units);
            EXPECT_EQ(got.PlayerStartGold(), want.gold);
            EXPECT_EQ(got.ShowUnitActionsDarkBackground(), want.dark);
            EXPECT_EQ(got.OpponentStartGold(), want.opponentGold);
        }
    }
}

TEST_F(CampaignTest, InitTwiceKeepsOneCatalogue) {
    // SetUp has already run Init, so this is a repeat. If Init appended to the list, it would now
    // hold eight zones.
    LocationMissionRegistry::Init();
    EXPECT_EQ(LocationMissionRegistry::LocationInfoList.size(), 4u);
    EXPECT_EQ(LocationMissionRegistry::GetLocationInfo(3, 6).UniquePrefsName(), "3_6");
}

TEST_F(CampaignTest, CompletionLivesInTheStoreUnderTheStem) {
    // The reference is const and SetIsCompleted still works through it, as the flag is kept in the
    // store and not in the record.
    const LocationInfo& l = LocationMissionRegistry::GetLocationInfo(0, 3);
    EXPECT_FALSE(l.IsCompleted());
    l.SetIsCompleted(true);
    // The default of 0 differs from the expected 1, so a missing key cannot pass.
    EXPECT_EQ(Prefs().GetInt("0_3COMPLETE", 0), 1);
    EXPECT_TRUE(l.IsCompleted());
    // Only a stored 1 reads as completed.
    Prefs().SetInt("0_3COMPLETE", 2);
    EXPECT_FALSE(l.IsCompleted());
    l.SetIsCompleted(false);
    // The default of 9 shows that a 0 was really stored; a removed key would read back as 9.
    EXPECT_EQ(Prefs().GetInt("0_3COMPLETE", 9), 0);
}

TEST_F(CampaignTest, EachCompletedLocationIsOneStarWhateverItsPlace) {
    EXPECT_EQ(LocationMissionRegistry::GetStarsCount(1), 0);
    // Locations 6 and 2 are completed with gaps before them, so the count cannot be a run from the
    // start of the zone.
    LocationMissionRegistry::GetLocationInfo(1, 6).SetIsCompleted(true);
    LocationMissionRegistry::GetLocationInfo(1, 2).SetIsCompleted(true);
    EXPECT_EQ(LocationMissionRegistry::GetStarsCount(1), 2);
    // Completing again adds nothing; other zones do not count.
    LocationMissionRegistry::GetLocationInfo(1, 2).SetIsCompleted(true);
    Complete(0, 7);
    EXPECT_EQ(LocationMissionRegistry::GetStarsCount(1), 2);
    EXPECT_EQ(LocationMissionRegistry::GetStarsCount(0), 7);
}

TEST_F(CampaignTest, StarsNeededPerZone) {
    // Five entries for a catalogue of four zones: an index one past the last zone still answers 5,
    // and zone 0 needs nothing.
    const int want[] = {0, 5, 5, 5, 5};
    for (int z = 0; z < 5; ++z) {
        EXPECT_EQ(LocationMissionRegistry::MinStarsToUnlockNextZone(z), want[z]);
        EXPECT_EQ(LocationMissionRegistry::GetNeededStarsToUnlockZone(z), want[z]);
    }
}

TEST_F(CampaignTest, ZoneUnlocksWithFiveStarsOfTheZoneDirectlyBefore) {
    EXPECT_FALSE(LocationMissionRegistry::IsZoneLocked(0));
    // A negative index has no zone before it and reads as open, like zone 0.
    EXPECT_FALSE(LocationMissionRegistry::IsZoneLocked(-1));
    EXPECT_TRUE(LocationMissionRegistry::IsZoneLocked(1));
    // Four stars are one short. The next call brings the zone to five, the exact number at which
    // zone 1 opens.
    Complete(0, 4);
    EXPECT_TRUE(LocationMissionRegistry::IsZoneLocked(1));
    Complete(0, 5);
    EXPECT_FALSE(LocationMissionRegistry::IsZoneLocked(1));
    // Zone 2 looks at zone 1 only, however full zone 0 is.
    Complete(0, 7);
    EXPECT_TRUE(LocationMissionRegistry::IsZoneLocked(2));
    // Zone 3 opens on zone 2 alone, even with zone 1 empty and zone 2 itself locked.
    Complete(2, 5);
    // Zone 1 has no stars yet, so zone 2 stays locked although five of its own locations are
    // complete. A zone's own stars do not open it.
    EXPECT_TRUE(LocationMissionRegistry::IsZoneLocked(2));
    EXPECT_FALSE(LocationMissionRegistry::IsZoneLocked(3));
}

TEST_F(CampaignTest, LocationLocks) {
    struct Case {
        int zone, location;
        bool locked;
    };
    // Fresh progress: only the first location of the first zone is open.
    for (const Case& c :
         std::vector<Case>{{0, 0, false}, {0, 1, true}, {0, 6, true}, {1, 0, true}, {3, 0, true}}) {
        // 1_0 and 3_0 need no stars of their own and are locked here only because their zones are.
        // 0_1 and 0_6 lie in the open zone and lack stars.
        EXPECT_EQ(LocationMissionRegistry::GetIsLocationLocked(c.zone, c.location), c.locked)
            << c.zone << "_" << c.location;
    }
    // Stars of the location's own zone unlock it.
    Complete(0, 1);
    // With one star in zone 0, 0_1 and 0_2 (one star each) open together, while 0_3 needs two.
    EXPECT_FALSE(LocationMissionRegistry::GetIsLocationLocked(0, 1));
    EXPECT_FALSE(LocationMissionRegistry::GetIsLocationLocked(0, 2));
    EXPECT_TRUE(LocationMissionRegistry::GetIsLocationLocked(0, 3));
    // An open zone's locations that need no stars are open at once; the others need that zone's.
    Complete(0, 5);
    for (const Case& c : std::vector<Case>{
             {1, 0, false}, {1, 1, false}, {1, 2, false}, {1, 3, true}, {0, 6, false}}) {
        // Five stars in zone 0 open zone 1, where 1_0 to 1_2 need none. 1_3 needs two stars of
        // zone 1, which has none yet, and the stars of zone 0 do not help it. 0_6 needs four and
        // has five.
        EXPECT_EQ(LocationMissionRegistry::GetIsLocationLocked(c.zone, c.location), c.locked)
            << c.zone << "_" << c.location;
    }
    Complete(1, 2);
    // Zone 1 now has two stars, exactly what 1_3 asks for, while 1_5 asks for three.
    EXPECT_FALSE(LocationMissionRegistry::GetIsLocationLocked(1, 3));
    EXPECT_TRUE(LocationMissionRegistry::GetIsLocationLocked(1, 5));
}

TEST_F(CampaignTest, LocationLockLogsTheZoneLock) {
    // Must exist before the calls below, whose return values are ignored: only the lines they log
    // matter here.
    engine::LogCapture log;
    LocationMissionRegistry::GetIsLocationLocked(2, 0);
    LocationMissionRegistry::GetIsLocationLocked(0, 0);
    EXPECT_TRUE(log.Contains("IsZoneLocked 2 = True"));
    EXPECT_TRUE(log.Contains("IsZoneLocked 0 = False"));
}

TEST_F(CampaignTest, CompletionEventIsSentOncePerLocation) {
    const LocationInfo& l = LocationMissionRegistry::GetLocationInfo(0, 3);
    l.OnLogLevelComplete();
    // The first call stored a 1 under LOG_COMPLETE0_3, and that flag keeps this one from sending
    // the event again. 0_4 has its own flag, so its event still goes out.
    l.OnLogLevelComplete();
    LocationMissionRegistry::GetLocationInfo(0, 4).OnLogLevelComplete();
    // Compares the whole list, so a repeated event or a different order fails. The completion flag
    // is never set in this test, so the event does not depend on it.
    EXPECT_EQ(game::AnalyticsIntegration::LoggedEvents(),
              (std::vector<std::string>{"Completed 0_3", "Completed 0_4"}));
    EXPECT_EQ(Prefs().GetInt("LOG_COMPLETE0_3", 0), 1);
}

TEST_F(CampaignTest, ZoneNotificationFlags) {
    EXPECT_FALSE(LocationMissionRegistry::IsZoneUnlockedNotificationShowed(1));
    LocationMissionRegistry::SetZoneUnlockedNotificationShowed(1);
    EXPECT_TRUE(LocationMissionRegistry::IsZoneUnlockedNotificationShowed(1));
    EXPECT_FALSE(LocationMissionRegistry::IsZoneUnlockedNotificationShowed(2));
    // The zone number is the end of the key, which is why marking zone 1 leaves zone 2 unmarked.
    EXPECT_EQ(Prefs().GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED1", 0), 1);
}

TEST_F(CampaignTest, ObjectivesAndTheirText) {
    const game::MissionObjective kills(game::MissionObjectiveTypes::KillBossOrc, 12);
    const game::MissionObjective time(game::MissionObjectiveTypes::SurviveTime, 90.5f);
    // This number and the 51 below pin the enum values, so inserting or reordering entries before
    // them breaks the test.
    EXPECT_EQ(static_cast<int>(kills.ObjectiveType()), 36);
    // The whole number given to the constructor comes back from the integer counter, the
    // fractional one from the float counter.
    EXPECT_EQ(kills.CounterInt(), 12);
    EXPECT_FLOAT_EQ(time.CounterFloat(), 90.5f);
    EXPECT_EQ(static_cast<int>(game::MissionObjectiveTypes::KillStickmanApocRaiderBoss), 51);
    EXPECT_EQ(LocationMissionRegistry::GetObjectiveText(kills), "");
}

TEST_F(CampaignTest, FindsALocationByItsStem) {
    // Starting at -1 makes sure that the 2 and 4 checked below were written by the lookup.
    int zone = -1, location = -1;
    const LocationInfo* l = LocationMissionRegistry::FindLocation("2_4", &zone, &location);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(zone, 2);
    EXPECT_EQ(location, 4);
    // Zone 2 ends at 2_5, so this stem has the right form but no location, and the result is null.
    // The call also shows that the two output pointers may be left out.
    EXPECT_EQ(LocationMissionRegistry::FindLocation("2_6"), nullptr);
    EXPECT_EQ(LocationMissionRegistry::FindLocation(""), nullptr);
}

}  // namespace

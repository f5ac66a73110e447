/*
 * Holds the price table for unit kinds, turns it into one record per kind, and picks the group
 * that random spawns draw from. Init must run first: it fills the catalogue once, refills the
 * groups on each call and points DefaultUnits at one of them by level and chance. The record
 * lookups go through Find, so a kind without a record is logged there, and both public random
 * draws share the private overload that takes a group.
 */
#include "model/UnitsRegistry.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "model/GameModel.h"

namespace game {

namespace {

using enum UnitTypes;

// Values shared by a row; each entry in kinds gets a record of its own with these numbers.
struct PriceGroup {
    int troopCosts;
    int buildTime;
    bool isStrong;
    bool isHuman;
    std::vector<UnitTypes> kinds;
};

// The catalogue, one row per price group.
const std::vector<PriceGroup>& Catalogue() {
    // clang-format off
    static const std::vector<PriceGroup> rows = {
        {45, 6, false, true, {GoldMiner, GoldMinerAlien}},
        {20, 8, false, true, {Goblin, GoblinAlien}},
        {70, 7, false, true, {Archer}},
        {80, 12, false, true, {ShieldKnight}},
        {100, 11, false, true, {Wizard}},
        {150, 9, false, true, {Cavalry}},
        {180, 11, false, true, {GoblinCavalry}},
        {300, 9, false, true, {Bot, BotAlien}},
        {30, 6, false, true, {
            UnarmedKnight, EnemyViking, Knight, MuscleGiant, GiantNinjaV2, CircleEnemy,
            CircleEnemyB, CircleEnemyC, CircleEnemyD, CircleEnemyE, CircleEnemyF, BadKnight, GiantB,
            GiantC, KnightGrey, GiantY, AlienGiant, AlienRifleman, AlienKnight, GiantIce, SpiderIce,
            IceCircleEnemy, GiantStick, GiantDemon, GiantPyramid, TerrorPistolA, TerrorSVD,
            TerrorAK47, TerrorMP5K, TerrorMAC10, TerrorAKSU, TerrorShotgunA, TerrorShotgunB,
            TerrorM249, ArmyShotgunB, ArmyM4}},
        {120, 7, false, true, {
            Giant, GiantAlien, Spider0, Spider1, Spider2, Zombie3, Zombie4, Zombie9, Zombie10,
            ZombieShield, ZombieShieldFast, Spider, GiantZombie, GiantZombieWeapon, Zombie0Weapon,
            Zombie1Weapon, SpikyZombie, GiantSpikyZombie, MuscleZombie, MuscleZombieArmored,
            MuscleZombieArmoredWeapon, Pyro, Rifleman, ScifiRifleman, LandShark, GiantArmorZombie,
            LandSharkArmored, Golem, FastRed, GiantRed, IkkoIkki, GiantNinja, ShieldKnightRed,
            ZombieA1, ZombieA2, ZombieA3, ZombieB1, ZombieB2, ZombieB3, ZombieC1, ZombieC2,
            ZombieC3, ZombieDog, ZombieVehi, ZombieBarbarian, ZombieMutant, ZombieTauren,
            ZombieWasp, ZombieGargoyle, ZombieBarbarianB, CSG36, CSM4, CSM249, CSMac10, CSMp5,
            CSRPG, CSShotgunA, CSShotgunB, CSSniper, CSSVD, PistolA, PistolB, Spider0L, Spider1L,
            Spider2L, Spider3L, Spider4L, MeleeA}},
        {120, 7, true, false, {CyberA, CyberB, CyberC}},
        {120, 7, false, false, {
            DarkSoldier, DarkPyro, DarkMelee, Wasp1, Wasp2, Mosquito1, Mosquito2, Fly1, Fly2,
            Spider1LSpikes, Spider2LSpikes}},
    };
    // clang-format on
    return rows;
}

std::map<UnitTypes, UnitInfo> BuildCatalogue() {
    std::map<UnitTypes, UnitInfo> info;
    for (const PriceGroup& g : Catalogue()) {
        for (UnitTypes kind : g.kinds) {
            // emplace constructs the record, as UnitInfo's const fields rule out assigning to one,
            // and would keep the first record if a kind were listed twice. Archer, for example,
            // becomes "Units/Archer" with cost 70, build time 7, not strong, human.
            info.emplace(kind, UnitInfo("Units/" + std::string(UnitTypeName(kind)), g.troopCosts,
                                        g.buildTime, g.isStrong, g.isHuman));
        }
    }
    return info;
}

}  // namespace

void UnitsRegistry::Init() {
    // The records never change, so they are built once and stay where they are: a producer that
    // chose its next unit before this battle's Init still holds a valid record.
    if (UnitsInfo.empty()) {
        UnitsInfo = BuildCatalogue();
    }

    // From Spiders0 through Spiders3 to AllSpiders, each group contains the one before it, so the
    // level bands below only widen the choice. The kinds used in these groups all have a catalogue
    // row, so Find succeeds for a drawn kind; keep that true when adding one.
    AllSpiders = {Spider0,  Spider1,  Spider2,  Spider0L,       Spider1L,
                  Spider2L, Spider3L, Spider4L, Spider1LSpikes, Spider2LSpikes};
    Spiders0 = {Spider0, Spider1, Spider2};
    Spiders1 = {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L};
    Spiders2 = {Spider0, Spider1, Spider2, Spider0L, Spider1L, Spider2L, Spider3L, Spider4L};
    Spiders3 = {Spider0,  Spider1,  Spider2,  Spider0L,      Spider1L,
                Spider2L, Spider3L, Spider4L, Spider2LSpikes};
    SpidersNFlies = {Spider0,  Spider1,  Spider2,        Spider0L, Spider1L, Spider2L,
                     Spider3L, Spider4L, Spider2LSpikes, Wasp1,    Wasp2,    Fly2};
    SpidersHard0 = {Spider2LSpikes};
    SpidersHard1 = {Spider3L, Spider4L};
    SpidersHard2 = {Spider2L, Spider3L};
    ArmyUnits = {ArmyShotgunB, ArmyM4};

    const int level = GameModel::Level();
    // Tested from the highest threshold down, so the first match is the right band: level 18 fails
    // 22 and takes Spiders3.
    if (level >= 22) {
        DefaultUnits = &AllSpiders;
    } else if (level >= 16) {
        DefaultUnits = &Spiders3;
    } else if (level >= 11) {
        DefaultUnits = &Spiders2;
    } else if (level >= 6) {
        DefaultUnits = &Spiders1;
    } else {
        DefaultUnits = &Spiders0;
    }

    // SpidersNFlies is Spiders3 plus Wasp1, Wasp2 and Fly2, so it leaves out Spider1LSpikes, which
    // AllSpiders has. The tests below can still replace this choice.
    if (level >= 25 && engine::Random::Value() > 0.8f) {
        DefaultUnits = &SpidersNFlies;
    }

    // Each test draws only when its level condition holds, and the first success wins.
    if (level >= 15 && engine::Random::Value() > 0.7f) {
        DefaultUnits = &SpidersHard0;
    } else if (level >= 13 && engine::Random::Value() > 0.7f) {
        DefaultUnits = &SpidersHard1;
    } else if (level >= 10 && engine::Random::Value() > 0.7f) {
        DefaultUnits = &SpidersHard2;
    }
}

const UnitInfo* UnitsRegistry::Find(UnitTypes unit) {
    auto it = UnitsInfo.find(unit);
    if (it == UnitsInfo.end()) {
        // The number is logged too because UnitTypeName gives an empty name for a value outside
        // its table.
        engine::LogWarning("No catalogue entry for unit kind " + std::string(UnitTypeName(unit)) +
                           " (" + std::to_string(static_cast<int>(unit)) + ")");
        return nullptr;
    }
    return &it->second;
}

UnitTypes UnitsRegistry::GetRandomUnit() {
    return GetRandomUnit(DefaultUnits);
}

UnitTypes UnitsRegistry::GetRandomArmy() {
    return GetRandomUnit(&ArmyUnits);
}

bool UnitsRegistry::IsHuman(UnitTypes unit) {
    const UnitInfo* info = Find(unit);
    return info && info->IsHuman;
}

bool UnitsRegistry::IsStrong(UnitTypes unit) {
    const UnitInfo* info = Find(unit);
    return info && info->IsStrong;
}

UnitTypes UnitsRegistry::GetRandomUnit(const Group* units) {
    if (!units || units->empty()) {
        return UnitTypes::Random;
    }
    // The index is used unchecked, so this relies on Range excluding its upper bound: for three
    // kinds it must give 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(units->size()));
    return (*units)[static_cast<size_t>(index)];
}

}  // namespace game

/*
 * Converts unit kinds to names and back through one table whose position i holds the name of value
 * i. UnitTypeName indexes the table directly, ParseUnitType searches it from the front, and
 * AllUnitTypes hands out a list of the same values built at compile time. All of it rests on the
 * enumerators running from 0 without gaps, so a new kind needs its name at the matching position.
 */
#include "model/UnitTypes.h"

namespace game {

namespace {

// Indexed by value.
constexpr std::array<std::string_view, kUnitTypeCount> kNames = {
    "GoldMiner",
    "UnarmedKnight",
    "Archer",
    "Giant",
    "Goblin",
    "Bot",
    "Wizard",
    "ShieldKnight",
    "Cavalry",
    "GoblinCavalry",
    "EnemyViking",
    "GoldMinerAlien",
    "BotAlien",
    "GoblinAlien",
    "GiantAlien",
    "Random",
    "Skeleton",
    "Spider0",
    "Spider1",
    "Spider2",
    "Zombie3",
    "Zombie4",
    "Zombie5",
    "Zombie6",
    "Zombie7",
    "Zombie8",
    "Zombie9",
    "Zombie10",
    "ZombieShield",
    "ZombieShieldFast",
    "Spider",
    "GiantZombie",
    "GiantZombieWeapon",
    "Zombie0Weapon",
    "Zombie1Weapon",
    "SpikyZombie",
    "GiantSpikyZombie",
    "MuscleZombie",
    "MuscleZombieArmored",
    "MuscleZombieArmoredWeapon",
    "ShieldKnightLight",
    "Pyro",
    "Rifleman",
    "ScifiRifleman",
    "LandShark",
    "GiantArmorZombie",
    "LandSharkArmored",
    "Golem",
    "FastRed",
    "GiantRed",
    "IkkoIkki",
    "GiantNinja",
    "ShieldKnightRed",
    "Knight",
    "MuscleGiant",
    "GiantNinjaV2",
    "CircleEnemy",
    "CircleEnemyB",
    "CircleEnemyC",
    "CircleEnemyD",
    "CircleEnemyE",
    "CircleEnemyF",
    "BadKnight",
    "GiantB",
    "GiantC",
    "KnightGrey",
    "GiantY",
    "AlienGiant",
    "AlienRifleman",
    "AlienKnight",
    "GiantIce",
    "SpiderIce",
    "IceCircleEnemy",
    "GiantStick",
    "GiantDemon",
    "GiantPyramid",
    "TerrorPistolA",
    "TerrorSVD",
    "TerrorAK47",
    "TerrorMP5K",
    "TerrorMAC10",
    "TerrorAKSU",
    "TerrorShotgunA",
    "TerrorShotgunB",
    "TerrorM249",
    "ArmyShotgunB",
    "ArmyM4",
    "ZombieA1",
    "ZombieA2",
    "ZombieA3",
    "ZombieB1",
    "ZombieB2",
    "ZombieB3",
    "ZombieC1",
    "ZombieC2",
    "ZombieC3",
    "ZombieDog",
    "ZombieVehi",
    "ZombieBarbarian",
    "ZombieMutant",
    "ZombieTauren",
    "ZombieWasp",
    "ZombieGargoyle",
    "ZombieBarbarianB",
    "RandomMinorZombie",
    "RandomNormalZombie",
    "RandomMediumZombie",
    "RandomHardZombie",
    "DarkSoldier",
    "DarkPyro",
    "DarkMelee",
    "CyberA",
    "CyberB",
    "CyberC",
    "CSG36",
    "CSM4",
    "CSM249",
    "CSMac10",
    "CSMp5",
    "CSRPG",
    "CSShotgunA",
    "CSShotgunB",
    "CSSniper",
    "CSSVD",
    "PistolA",
    "PistolB",
    "RandomArmy",
    "Spider0L",
    "Spider1L",
    "Spider2L",
    "Spider3L",
    "Spider4L",
    "Wasp1",
    "Wasp2",
    "Mosquito1",
    "Mosquito2",
    "Fly1",
    "Fly2",
    "MeleeA",
    "Spider1LSpikes",
    "Spider2LSpikes",
};

// Casts each integer from 0 up to the count, so the result is in value order and the kind with
// value 2 sits at index 2.
constexpr std::array<UnitTypes, kUnitTypeCount> MakeAll() {
    std::array<UnitTypes, kUnitTypeCount> all{};
    for (int i = 0; i < kUnitTypeCount; ++i) {
        all[static_cast<size_t>(i)] = static_cast<UnitTypes>(i);
    }
    return all;
}

constexpr std::array<UnitTypes, kUnitTypeCount> kAll = MakeAll();

// Ties the count to the last enumerator: if a kind inserted before it shifts its value and
// kUnitTypeCount is not raised, the build stops. The order of kNames is not checked, so a
// misplaced name would still compile.
static_assert(static_cast<int>(UnitTypes::Spider2LSpikes) == kUnitTypeCount - 1);

}  // namespace

std::string_view UnitTypeName(UnitTypes unit) {
    const int v = static_cast<int>(unit);
    // An enum value cast from an int may lie outside the table. The check works on the signed
    // value, because converting -1 to size_t would give a huge index.
    if (v < 0 || v >= kUnitTypeCount) {
        return {};
    }
    return kNames[static_cast<size_t>(v)];
}

// The match is exact, including case: "Archer" is found at index 2, while "archer" runs through
// the whole table and gives nullopt.
std::optional<UnitTypes> ParseUnitType(std::string_view name) {
    for (int i = 0; i < kUnitTypeCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) {
            return static_cast<UnitTypes>(i);
        }
    }
    return std::nullopt;
}

const std::array<UnitTypes, kUnitTypeCount>& AllUnitTypes() {
    return kAll;
}

}  // namespace game

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "model/UnitTypes.h"

using game::UnitTypes;

namespace {

// The kinds in value order, as scenes and data files number them.
const std::vector<std::string_view> kExpectedOrder = {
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

TEST(UnitTypesTest, NamesAndNumbersFollowTheSavedOrder) {
    ASSERT_EQ(kExpectedOrder.size(), 141u);
    ASSERT_EQ(game::AllUnitTypes().size(), kExpectedOrder.size());
    for (int i = 0; i < static_cast<int>(kExpectedOrder.size()); ++i) {
        const std::string_view name = kExpectedOrder[static_cast<size_t>(i)];
        EXPECT_EQ(game::UnitTypeName(static_cast<UnitTypes>(i)), name);
        EXPECT_EQ(game::ParseUnitType(name), static_cast<UnitTypes>(i)) << name;
        EXPECT_EQ(static_cast<int>(game::AllUnitTypes()[static_cast<size_t>(i)]), i);
    }
    EXPECT_EQ(static_cast<int>(UnitTypes::Random), 15);
    EXPECT_EQ(static_cast<int>(UnitTypes::RandomArmy), 126);
    EXPECT_EQ(static_cast<int>(UnitTypes::Spider2LSpikes), 140);
}

TEST(UnitTypesTest, UnknownNamesAndNumbersAreRejected) {
    EXPECT_EQ(game::ParseUnitType("Dragon"), std::nullopt);
    EXPECT_EQ(game::ParseUnitType("goldminer"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(game::ParseUnitType(""), std::nullopt);
    EXPECT_EQ(game::UnitTypeName(static_cast<UnitTypes>(141)), "");
    EXPECT_EQ(game::UnitTypeName(static_cast<UnitTypes>(-1)), "");
}

}  // namespace

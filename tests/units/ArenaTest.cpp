// Two armies of mixed kinds fought to the end on the arena.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitTestWorld.h"
#include "engine/Random.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"

namespace {

using game::ArenaSide;
using game::GameModel;
using game::UnitTypes;

const std::vector<UnitTypes> kPlayerMix = {
    UnitTypes::Knight, UnitTypes::Archer,       UnitTypes::Rifleman, UnitTypes::ShieldKnight,
    UnitTypes::Giant,  UnitTypes::CSSniper,     UnitTypes::PistolA,  UnitTypes::CSShotgunA,
    UnitTypes::Wizard, UnitTypes::CSRPG,        UnitTypes::Goblin,   UnitTypes::Cavalry,
    UnitTypes::CyberB, UnitTypes::ScifiRifleman};
const std::vector<UnitTypes> kEnemyMix = {
    UnitTypes::Spider1,     UnitTypes::ZombieA2,    UnitTypes::ZombieShield,
    UnitTypes::GiantZombie, UnitTypes::Wasp1,       UnitTypes::ZombieMutant,
    UnitTypes::Spider2L,    UnitTypes::TerrorAK47,  UnitTypes::MuscleZombieArmored,
    UnitTypes::Fly2,        UnitTypes::CircleEnemy, UnitTypes::ZombieDog};

struct Outcome {
    int playerLeft = 0;
    int enemyLeft = 0;
    double seconds = 0;
    bool operator==(const Outcome&) const = default;
};

class ArenaTest : public unittest::UnitWorldTest {
protected:
    Outcome Fight(uint64_t seed, double maxSeconds) {
        engine::Random::Seed(seed);
        BuildArena();
        Step();
        game::SpawnArenaArmy(kPlayerMix, 100, ArenaSide::Player, 110.f);
        game::SpawnArenaArmy(kEnemyMix, 100, ArenaSide::Enemy, 170.f);
        Step(10);
        game::OrderArenaAttack();
        Outcome o;
        const int frames = static_cast<int>(maxSeconds * 60);
        for (int f = 0; f < frames; ++f) {
            Step();
            if (f % 60 == 0 && (game::ArenaLiveCount(ArenaSide::Player) == 0 ||
                                game::ArenaLiveCount(ArenaSide::Enemy) == 0)) {
                o.seconds = f / 60.0;
                break;
            }
        }
        o.playerLeft = game::ArenaLiveCount(ArenaSide::Player);
        o.enemyLeft = game::ArenaLiveCount(ArenaSide::Enemy);
        return o;
    }
};

TEST_F(ArenaTest, FightsToTheEnd) {
    Outcome o = Fight(7, 600);
    std::printf("player %d enemy %d after %.0f s\n", o.playerLeft, o.enemyLeft, o.seconds);
    EXPECT_TRUE(o.playerLeft == 0 || o.enemyLeft == 0);
}

}  // namespace

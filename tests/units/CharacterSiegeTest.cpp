// Units and the other side's base: going for a piece when no opponent unit is in reach, the
// drain on it, turning back to a unit that comes into reach, ranged shots at a piece, and the
// blasts and shots that hit pieces.

#include <gtest/gtest.h>

#include "UnitTestWorld.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "model/GameModel.h"
#include "units/Arrow.h"
#include "units/BasePiece.h"

namespace {

using game::ArenaSide;
using game::BasePiece;
using game::Character;
using game::GameModel;

class CharacterSiege : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        BuildArena();
        Step();
    }

    // A wall piece 2 deep along x and 10 across, centred at `at`.
    BasePiece& Piece(const glm::vec3& at, bool playerSide, float lives = 1000.f) {
        engine::World::BuildScope build(World());
        engine::Object& o = World().CreateObject("Wall");
        o.SetTag(std::string(playerSide ? BasePiece::kPlayerPieceTag : BasePiece::kEnemyPieceTag));
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetCenter({0.f, 2.f, 0.f});
        box.SetSize({2.f, 4.f, 10.f});
        auto& obstacle = o.AddComponent<engine::NavObstacle>();
        obstacle.SetCenter({0.f, 2.f, 0.f});
        obstacle.SetSize({2.f, 4.f, 10.f});
        auto& piece = o.AddComponent<BasePiece>();
        piece.lives = lives;
        return piece;
    }
};

TEST_F(CharacterSiege, WithNoOpponentUnitAUnitRunsToThePieceAndDrainsIt) {
    struct Case {
        ArenaSide side;
        bool piecesOfPlayer;
        float fromX, pieceX;
    };
    for (const Case& k : {Case{ArenaSide::Player, false, 100.f, 140.f},
                          Case{ArenaSide::Enemy, true, 140.f, 100.f}}) {
        BasePiece& wall = Piece({k.pieceX, 0.f, 10.f}, k.piecesOfPlayer);
        BasePiece& own = Piece({k.fromX - 20.f, 0.f, 10.f}, !k.piecesOfPlayer);
        Character& unit = MakeUnit({.side = k.side, .pos = {k.fromX, 0.f, 10.f}});
        Step();
        unit.CancelInvoke("CheckStartPos");
        unit.RecieveCommandAttack();
        const double took =
            StepUntil([&] { return unit._action == &Character::ActionAttackingPiece; }, 20.0);
        ASSERT_GE(took, 0.0) << "never attacked the piece";
        EXPECT_EQ(unit._pieceTarget.Get(), &wall) << "its own base is never a target";
        EXPECT_LT(wall.DistanceFrom(unit.GetTransform().Position()), unit.minAttackDistance);

        // The drain: multiplier × frame time × damage, the multiplier without a kind factor.
        const float before = wall.lives;
        const float m = unit.DamageMultiplierAgainstPiece();
        StepSeconds(1.0);
        EXPECT_NEAR(before - wall.lives, m * unit.damage, 0.05f * m * unit.damage);
        EXPECT_FLOAT_EQ(own.lives, 1000.f);

        // A fallen piece sends it back to running.
        wall.lives = 0.f;
        StepSeconds(0.5);
        EXPECT_NE(unit._action, &Character::ActionAttackingPiece);
        World().Destroy(wall.GetObject());
        World().Destroy(own.GetObject());
        World().Destroy(unit.GetObject());
        Step(2);
        EXPECT_TRUE(GameModel::PlayerBasePieces.empty());
        EXPECT_TRUE(GameModel::EnemyBasePieces.empty());
    }
}

TEST_F(CharacterSiege, AnOpponentUnitInReachComesFirstAndOneFarAwayIsChased) {
    BasePiece& wall = Piece({140.f, 0.f, 10.f}, false);
    Character& unit = MakeUnit({.pos = {100.f, 0.f, 10.f}});
    // An opponent far behind the wall: the unit chases it, it does not stop at the wall.
    Character& far = MakeUnit({.side = ArenaSide::Enemy, .pos = {200.f, 0.f, 30.f}});
    Step();
    far.CancelInvoke("CheckStartPos");
    unit.RecieveCommandAttack();
    StepSeconds(2.0);
    EXPECT_EQ(unit.currentTarget.Get(), &far);
    EXPECT_EQ(unit._action, &Character::ActionRunningToOpponent);

    // Without it, the wall; and an opponent stepping into reach takes the unit off the wall.
    World().Destroy(far.GetObject());
    ASSERT_GE(StepUntil([&] { return unit._action == &Character::ActionAttackingPiece; }, 20.0),
              0.0);
    const glm::vec3 p = unit.GetTransform().Position();
    Character& near = MakeUnit({.side = ArenaSide::Enemy, .pos = p + glm::vec3(0.f, 0.f, 1.5f)});
    Step();
    near.CancelInvoke("CheckStartPos");
    ASSERT_GE(StepUntil(
                  [&] {
                      return unit.currentTarget.Get() == &near &&
                             unit._action == &Character::ActionAttacking;
                  },
                  3.0),
              0.0);
    const float wallLives = wall.lives;
    // The drain may kill the opponent within the half second: read it only while it lives.
    const engine::Ref<Character> nearRef(near);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(wall.lives, wallLives);
    EXPECT_TRUE(!nearRef.IsAlive() || nearRef->lives < 100.f);
}

TEST_F(CharacterSiege, ARangedUnitShootsAtThePieceFromRange) {
    BasePiece& wall = Piece({140.f, 0.f, 10.f}, false);
    Character& unit =
        MakeUnit({.pos = {100.f, 0.f, 10.f}, .ranged = true, .setup = [](Character& c) {
                      c.minAttackDistance = 25.f;
                  }});
    Step();
    unit.RecieveCommandAttack();
    ASSERT_GE(StepUntil([&] { return unit._action == &Character::ActionAttackingPiece; }, 10.0),
              0.0);
    EXPECT_GT(wall.DistanceFrom(unit.GetTransform().Position()), 15.f) << "stops at its range";
    const glm::vec3 aim = unit.castleAttackPosition;
    EXPECT_NEAR(aim.x, 139.f, 0.1f) << "aims at the wall's near face";
    const float before = wall.lives;
    StepSeconds(1.0);
    EXPECT_LT(wall.lives, before);
}

TEST_F(CharacterSiege, BlastsHitStandingPiecesOfTheChosenSidesWithinTheirRadius) {
    BasePiece& nearWall = Piece({100.f, 0.f, 10.f}, false, 50.f);
    BasePiece& farWall = Piece({120.f, 0.f, 10.f}, false, 50.f);
    BasePiece& ownWall = Piece({96.f, 0.f, 10.f}, true, 50.f);
    Step();
    // 3 from the near wall's face (its box spans x 99..101), 19 from the far one's.
    BasePiece::Blast({104.f, 1.f, 10.f}, 6.f, 20.f, false, true);
    EXPECT_FLOAT_EQ(nearWall.lives, 30.f);
    EXPECT_FLOAT_EQ(farWall.lives, 50.f);
    EXPECT_FLOAT_EQ(ownWall.lives, 50.f);
    BasePiece::Blast({98.f, 1.f, 10.f}, 6.f, 20.f, true, true);
    EXPECT_FLOAT_EQ(ownWall.lives, 30.f);
    EXPECT_FLOAT_EQ(nearWall.lives, 10.f);
}

}  // namespace

// Two armies of 100 mixed units fought to the end on the arena: one side is wiped out, the
// registries hold only the living, nothing is left over, and a seed replays the same battle.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>

#include "UnitTestWorld.h"
#include "engine/core/Random.h"
#include "model/GameModel.h"
#include "units/DestroyAfterTime.h"

namespace {

using game::ArenaSide;
using game::GameModel;

struct Outcome {
    int playerLeft = 0;
    int enemyLeft = 0;
    int frames = 0;
    double livesLeft = 0;  // summed over the survivors: a fine fingerprint of the whole fight
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "player " << o.playerLeft << ", enemy " << o.enemyLeft << " after " << o.frames
              << " frames, lives left " << o.livesLeft;
}

constexpr double kMaxBattleSeconds = 600;

Outcome Fight(testsupport::WorldHarness& h, uint64_t seed) {
    engine::Random::Seed(seed);
    game::HUDFPS::fps = 0.f;
    game::BuildUnitArena(h.world);
    GameModel::MinTroopsCountA = 3;
    GameModel::MinTroopsCountB = 2;
    h.Step(30);
    game::SpawnArenaBattle(100);
    h.Step(10);
    game::OrderArenaAttack();
    Outcome o;
    const int maxFrames = static_cast<int>(kMaxBattleSeconds * 60);
    for (o.frames = 1; o.frames <= maxFrames; ++o.frames) {
        h.Step();
        if (o.frames % 30 == 0 && (game::ArenaLiveCount(ArenaSide::Player) == 0 ||
                                   game::ArenaLiveCount(ArenaSide::Enemy) == 0)) {
            break;
        }
    }
    o.playerLeft = game::ArenaLiveCount(ArenaSide::Player);
    o.enemyLeft = game::ArenaLiveCount(ArenaSide::Enemy);
    for (auto* c : h.world.FindObjectsOfType<game::Character>()) {
        o.livesLeft += c->lives;
    }
    return o;
}

class Arena : public unittest::UnitWorldTest {};

TEST_F(Arena, AHundredAsideFightToTheEndAndLeaveNothingBehind) {
    Outcome o = Fight(h, 7);
    SCOPED_TRACE(::testing::PrintToString(o));
    EXPECT_LT(o.frames, kMaxBattleSeconds * 60) << "the battle did not end";
    EXPECT_TRUE((o.playerLeft == 0) != (o.enemyLeft == 0));

    // Every registry entry is a living unit: the dead took themselves out.
    std::set<const engine::Object*> living;
    for (const auto* list :
         {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops, &GameModel::PlayerHumanTroops,
          &GameModel::PlayerNonHumanTroops, &GameModel::PlayerTargets, &GameModel::ZombieTargets,
          &GameModel::ArmyTargets}) {
        for (const auto& e : *list) {
            ASSERT_TRUE(e.IsAlive());
            ASSERT_NE(e->GetComponent<game::Character>(), nullptr);
            living.insert(e.Get());
        }
    }
    EXPECT_EQ(living.size(), static_cast<size_t>(o.playerLeft + o.enemyLeft));

    // Once blood, ragdolls and shots have had their time, every object left is part of the arena
    // or of a living unit; only fading effects that remove themselves may still be about.
    StepSeconds(30);
    const std::set<std::string> arena = {"Ground", "GameSounds", "HUDFPS", "Main Camera"};
    for (const auto& obj : World().Objects()) {
        engine::Object& root = obj->GetTransform().Root()->GetObject();
        if (arena.count(root.Name()) || living.count(&root)) {
            continue;
        }
        if (auto* c = root.GetComponent<game::Character>();
            c && c->UnitType == game::UnitTypes::Skeleton) {
            continue;  // a winning wizard still raises skeletons
        }
        EXPECT_NE(root.GetComponent<game::DestroyAfterTime>(), nullptr)
            << "left over: " << root.Name() << " / " << obj->Name();
    }
}

// A replay starts from the program's start, so each battle runs in a child forked from the same
// state of this process.
Outcome FightInChild(uint64_t seed) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Outcome o;
        {
            testsupport::WorldHarness run;
            o = Fight(run, seed);
        }
        const ssize_t n = write(fds[1], &o, sizeof o);
        _exit(n == static_cast<ssize_t>(sizeof o) ? 0 : 1);
    }
    close(fds[1]);
    Outcome o;
    const ssize_t n = read(fds[0], &o, sizeof o);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(n, static_cast<ssize_t>(sizeof o));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return o;
}

TEST_F(Arena, TheSameSeedFightsTheSameBattle) {
    const Outcome first = FightInChild(11);
    const Outcome second = FightInChild(11);
    const Outcome other = FightInChild(12);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_GT(first.frames, 0);
}

}  // namespace

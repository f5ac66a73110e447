// Two armies of 100 mixed units fought to the end on the arena: one side is wiped out, the
// registries hold only the living, nothing is left over, and a seed replays the same battle.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "UnitTestWorld.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "units/CharacterFigure.h"
#include "units/DestroyAfterTime.h"
#include "units/HealthLookAt.h"
#include "units/HitFlash.h"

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

// The arena laid out, `perSide` units a side spawned and ordered to attack, from `seed`.
void StartArenaBattle(testsupport::WorldHarness& h, uint64_t seed, int perSide) {
    engine::Random::Seed(seed);
    game::HUDFPS::fps = 0.f;
    game::BuildUnitArena(h.world);
    GameModel::MinTroopsCountA = 3;
    GameModel::MinTroopsCountB = 2;
    h.Step(30);
    game::SpawnArenaBattle(perSide);
    h.Step(10);
    game::OrderArenaAttack();
}

Outcome Fight(testsupport::WorldHarness& h, uint64_t seed) {
    StartArenaBattle(h, seed, 100);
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

// What `run` returns, worked out in a child forked from this process's state and handed back
// through a pipe (a plain value), so that each battle starts from the same program state.
template <typename T, typename Run>
T InChild(Run run) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const T value = run();
        const ssize_t n = write(fds[1], &value, sizeof value);
        _exit(n == static_cast<ssize_t>(sizeof value) ? 0 : 1);
    }
    close(fds[1]);
    T value;
    const ssize_t n = read(fds[0], &value, sizeof value);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(n, static_cast<ssize_t>(sizeof value));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return value;
}

// A replay starts from the program's start, so each battle runs in a child forked from the same
// state of this process.
Outcome FightInChild(uint64_t seed) {
    return InChild<Outcome>([seed] {
        testsupport::WorldHarness run;
        return Fight(run, seed);
    });
}

TEST_F(Arena, TheSameSeedFightsTheSameBattle) {
    const Outcome first = FightInChild(11);
    const Outcome second = FightInChild(11);
    const Outcome other = FightInChild(12);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_GT(first.frames, 0);
}

// What the figures show at some frames of a battle, folded into a few numbers.
struct Poses {
    uint64_t names = 0;
    double times = 0;
    int figures = 0;
    int frames = 0;
    bool operator==(const Poses&) const = default;
};

// A small battle, its figures' poses read every 20 frames; on demand, they are asked for first.
Poses WatchPoses(uint64_t seed, bool onDemand) {
    testsupport::WorldHarness h;
    game::CharacterFigure::PosesOnDemand = onDemand;
    StartArenaBattle(h, seed, 40);
    Poses p;
    for (; p.frames < 60 * 40; ++p.frames) {
        h.Step();
        if (p.frames % 20 != 0) {
            continue;
        }
        if (onDemand) {
            game::CharacterFigure::SyncPoses(h.world);
        }
        for (auto* f : h.world.FindObjectsOfType<game::CharacterFigure>()) {
            const engine::StickFigureRenderer* r = f->figure.Get();
            if (!r || !f->IsActiveAndEnabled()) {
                continue;
            }
            EXPECT_EQ(f->OnDemand(), onDemand);
            p.names = p.names * 1099511628211ull + std::hash<std::string>{}(r->PoseName());
            p.times += r->PoseTime() * static_cast<double>(p.figures % 97 + 1);
            ++p.figures;
        }
    }
    return p;
}

Poses WatchPosesInChild(uint64_t seed, bool onDemand) {
    return InChild<Poses>([seed, onDemand] { return WatchPoses(seed, onDemand); });
}

// Figures that skip the frame's hand-over show, once asked, what the hand-over would have shown:
// the same battle, the same clips at the same times, for runs, attacks and deaths alike.
TEST_F(Arena, OnDemandPosesAreTheOnesEveryFrameHandsOver) {
    const Poses eager = WatchPosesInChild(5, false);
    const Poses onDemand = WatchPosesInChild(5, true);
    EXPECT_GT(eager.figures, 40 * 2 * 50);
    EXPECT_EQ(onDemand, eager);
}

// The arena is open ground: its mesh keeps long edges whole, so the strip is a few wide polygons
// where the general setting cuts the same ground into many thin ones (long corridors for every
// walker), and a walk from end to end is still one straight line.
TEST_F(Arena, TheOpenStripIsAFewWidePolygonsAndWalksStayStraight) {
    game::BuildUnitArena(h.world);
    auto& nav = h.world.GetSystem<engine::Navigation>();
    ASSERT_TRUE(nav.HasMesh());
    const int arenaPolygons = nav.PolygonCount();
    const std::vector<glm::vec3> across = nav.FindPath({5, 0, 2}, {270, 0, 22});
    ASSERT_EQ(across.size(), 2u);
    EXPECT_LT(across.front().x, 6.f);
    EXPECT_GT(across.back().x, 269.f);

    std::vector<engine::NavBox> ground;
    for (auto* s : h.world.FindObjectsOfType<engine::NavSurface>()) {
        ground.push_back(s->WorldBox());
    }
    ASSERT_TRUE(nav.Build(engine::NavBuildSettings{}, ground, {}));
    EXPECT_LE(arenaPolygons * 4, nav.PolygonCount())
        << arenaPolygons << " polygons on the arena against " << nav.PolygonCount();
}

// On demand nothing is handed over until asked: the renderer still shows the pose it was made
// with while the clip plays on.
TEST_F(Arena, OnDemandFiguresAreLeftAloneUntilAsked) {
    game::CharacterFigure::PosesOnDemand = true;
    game::BuildUnitArena(h.world);
    h.Step(30);
    game::SpawnArenaBattle(5);
    h.Step(10);
    game::OrderArenaAttack();
    std::vector<std::pair<std::string, float>> made;
    const auto figures = h.world.FindObjectsOfType<game::CharacterFigure>();
    ASSERT_FALSE(figures.empty());
    for (auto* f : figures) {
        made.emplace_back(f->figure->PoseName(), f->figure->PoseTime());
    }
    h.Step(90);
    int moved = 0;
    for (size_t i = 0; i < figures.size(); ++i) {
        const engine::StickFigureRenderer& r = *figures[i]->figure;
        EXPECT_EQ(std::make_pair(r.PoseName(), r.PoseTime()), made[i]);
        figures[i]->SyncPose();
        moved += std::make_pair(r.PoseName(), r.PoseTime()) != made[i] ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
}

// Hit flashes are colours on the figures: where figures are drawn the hit units flash, where they
// are not (poses on demand) the flashes are switched off and no body colour changes.
TEST_F(Arena, HitsFlashOnlyWhereFiguresAreDrawn) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "on demand");
        testsupport::WorldHarness w;
        game::CharacterFigure::PosesOnDemand = !drawn;
        StartArenaBattle(w, 3, 10);
        int flashFrames = 0;
        int running = 0;
        int seen = 0;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            w.Step();
            for (auto* flash : w.world.FindObjectsOfType<game::HitFlash>()) {
                ++seen;
                flashFrames += flash->Flashing() ? 1 : 0;
                running += flash->Started() && flash->Enabled() ? 1 : 0;
            }
        }
        EXPECT_GT(seen, 0);
        if (drawn) {
            EXPECT_GT(flashFrames, 0);
            EXPECT_GT(running, 0);
        } else {
            EXPECT_EQ(flashFrames, 0);
            EXPECT_EQ(running, 0);
        }
    }
}

// Health bars are kept level with the world only where they are drawn: there a bar stays level
// (within the one frame of turning the crowd does after the bar was set) however far its unit
// turned since, and on demand the turners are switched off.
TEST_F(Arena, HealthBarsAreKeptLevelOnlyWhereFiguresAreDrawn) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "on demand");
        testsupport::WorldHarness w;
        game::CharacterFigure::PosesOnDemand = !drawn;
        StartArenaBattle(w, 3, 10);
        std::map<const game::HealthLookAt*, glm::quat> firstTurn;
        int bars = 0;
        int running = 0;
        int turnedSince = 0;
        float leastLevel = 1.f;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            w.Step();
            for (auto* level : w.world.FindObjectsOfType<game::HealthLookAt>()) {
                ++bars;
                if (!level->Started() || !level->Enabled()) {
                    continue;
                }
                ++running;
                const engine::Transform& t = level->GetTransform();
                ASSERT_NE(t.Parent(), nullptr);
                const glm::quat unit = t.Parent()->Rotation();
                const glm::quat first = firstTurn.try_emplace(level, unit).first->second;
                // More than 30 degrees from where the unit faced when first seen.
                turnedSince += std::abs(glm::dot(unit, first)) < 0.966f ? 1 : 0;
                leastLevel = std::min(leastLevel, std::abs(t.Rotation().w));
            }
        }
        EXPECT_GT(bars, 0);
        if (drawn) {
            EXPECT_GT(running, 0);
            EXPECT_GT(turnedSince, 0);
            EXPECT_GT(leastLevel, 0.995f);  // within about 11 degrees of level
        } else {
            EXPECT_EQ(running, 0);
        }
    }
}

}  // namespace

// The obstacle fields as the game ships them: every obstacle template, the generator templates of
// each background kind in the real Game scene (where their rows stand, the pavement height, the
// clear zones), and a formation battle fought across a field full of obstacles.

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "content/FieldLayout.h"
#include "content/Obstacles.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "model/BackgroundTypeNames.h"
#include "model/PhysicsLayers.h"
#include "scenery/ObstacleGeneratorRoot.h"
#include "scenery/ObstaclesGenerator.h"

using engine::Object;
using game::BackgroundTypes;

namespace {

namespace field = content::field;

class ObstacleField : public testsupport::GameSceneTest {
protected:
    void TearDown() override {
        game::GameModel::BackgroundType = BackgroundTypes::Forest;
        GameSceneTest::TearDown();
    }

    // The three generator templates, as a battle that draws all three makes them.
    std::vector<game::ObstacleGeneratorRoot*> MakeAllGenerators() {
        std::vector<game::ObstacleGeneratorRoot*> roots;
        for (const char* path : content::kObstacleGeneratorPaths) {
            Object* o = World().Instantiate(path, {0.f, 0.f, 0.f});
            EXPECT_NE(o, nullptr) << path;
            if (o) {
                roots.push_back(o->GetComponent<game::ObstacleGeneratorRoot>());
                roots.back()->_fieldLevel = game::GameModel::Level();
            }
        }
        return roots;
    }

    // The obstacles under a generator root, by row.
    static std::vector<Object*> ObstaclesOf(game::ObstacleGeneratorRoot& root) {
        std::vector<Object*> out;
        for (auto* g : root.GetObject().GetComponentsInChildren<game::ObstaclesGenerator>()) {
            for (engine::Transform* t : g->GetTransform().Children()) {
                if (!t->GetObject().IsDestroying()) {
                    out.push_back(&t->GetObject());
                }
            }
        }
        return out;
    }

    static bool OnWalkableField(const glm::vec3& p) {
        return p.x > field::kGroundMinX && p.x < field::kGroundMaxX && p.z > field::kGroundMinZ &&
               p.z < field::kGroundMaxZ;
    }
};

TEST_F(ObstacleField, EveryObstacleTemplateIsTaggedOnTheObstacleLayerAndCutsNoMoreThanItShows) {
    const std::set<std::string> tags = {"RoadItem", "Wall", "Fence"};
    for (const std::string& path : content::ObstacleTemplatePaths()) {
        SCOPED_TRACE(path);
        Object* o = World().Instantiate(path, {0.f, 0.f, 0.f});
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(tags.count(o->Tag())) << o->Tag();
        EXPECT_EQ(o->Layer(), game::PhysicsLayers::kObstacleLayer);
        auto* box = o->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger()) << "obstacles push nothing; they only clear overlaps";
        EXPECT_GT(o->GetTransform().ChildCount(), 0u) << "something to see";
        if (auto* nav = o->GetComponent<engine::NavObstacle>()) {
            EXPECT_NEAR(nav->Center().y - 0.5f * nav->Size().y, 0.f, 1e-4f)
                << "stands on the ground";
            EXPECT_LE(nav->Size().x, box->Size().x + 1e-4f);
            EXPECT_LE(nav->Size().z, box->Size().z + 1e-4f);
        }
        // The generators pick from these; none of the kinds' lists names a template that is not
        // here.
        World().Destroy(*o);
    }
    std::set<std::string> known;
    for (const std::string& p : content::ObstacleTemplatePaths()) {
        known.insert(p);
    }
    for (BackgroundTypes kind : game::kAllBackgroundTypes) {
        const content::ObstacleSet& set = content::ObstaclesOf(kind);
        for (const auto* list : {&set.field, &set.beyond, &set.foreground}) {
            EXPECT_FALSE(list->empty()) << game::BackgroundTypeName(kind);
            for (const std::string& p : *list) {
                EXPECT_TRUE(known.count(p)) << game::BackgroundTypeName(kind) << ": " << p;
            }
        }
    }
}

class ObstacleFieldByKind : public ObstacleField,
                            public ::testing::WithParamInterface<BackgroundTypes> {};

// Each kind's generators in the Game scene: rows of its own obstacles, none in the pavement band
// where units line up and waves land, none left on the grid or where the armies spawn, the rows
// on the field at the height of the ground beside the band, and the walkable ones known to
// navigation.
TEST_P(ObstacleFieldByKind, RowsStandOffTheBandAndOffTheSpawnAreas) {
    const BackgroundTypes kind = GetParam();
    game::GameModel::BackgroundType = kind;
    Load(4);
    std::vector<game::ObstacleGeneratorRoot*> roots = MakeAllGenerators();
    ASSERT_EQ(roots.size(), 3u);
    StepSeconds(0.5);

    std::set<std::string> allowed;
    const content::ObstacleSet& set = content::ObstaclesOf(kind);
    for (const auto* list : {&set.field, &set.beyond, &set.foreground}) {
        for (const std::string& p : *list) {
            allowed.insert(p.substr(p.rfind('/') + 1));
        }
    }
    int onField = 0, cutting = 0;
    for (game::ObstacleGeneratorRoot* root : roots) {
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->BackgroundType, kind);
        EXPECT_EQ(root->GetObject().Name(), game::ObstacleGeneratorRoot::kObjectName);
        EXPECT_TRUE(root->GetObject().SurvivesSceneLoad());
        const std::vector<Object*> obstacles = ObstaclesOf(*root);
        EXPECT_GT(obstacles.size(), 20u);
        for (Object* o : obstacles) {
            const glm::vec3 p = o->GetTransform().Position();
            SCOPED_TRACE(o->Name() + " at " + std::to_string(p.x) + ", " + std::to_string(p.z));
            EXPECT_TRUE(allowed.count(o->Name()));
            EXPECT_FALSE(p.z > field::kPavementMinZ - 2.f && p.z < field::kPavementMaxZ + 2.f);
            const bool onGrid = p.x > field::kGridMin.x - 4.f && p.x < field::kGridMax.x + 4.f &&
                                p.z > field::kGridMin.z - 4.f && p.z < field::kGridMax.z + 4.f;
            EXPECT_FALSE(onGrid);
            const bool onArmies = p.x > field::kEnemyFrontX - 4.f &&
                                  p.x < field::kEnemyRearX + 20.f && p.z > -2.f && p.z < 37.f;
            EXPECT_FALSE(onArmies);
            if (OnWalkableField(p)) {
                ++onField;
                // The front rows take the height of the ground beside the band; back rows keep
                // their generator's.
                const auto* row = o->GetTransform()
                                      .Parent()
                                      ->GetObject()
                                      .GetComponent<game::ObstaclesGenerator>();
                ASSERT_NE(row, nullptr);
                const bool front = p.x >= row->GetTransform().Position().x;
                EXPECT_FLOAT_EQ(p.y, front ? game::ObstaclesGenerator::kOffPavementHeight
                                           : row->GetTransform().Position().y);
                cutting += o->GetComponent<engine::NavObstacle>() ? 1 : 0;
            }
        }
    }
    EXPECT_GT(onField, 40);
    EXPECT_GT(cutting, 30) << "what stands on the field blocks the way";
    EXPECT_TRUE(World().GetSystem<engine::Navigation>().HasMesh());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ObstacleFieldByKind,
                         ::testing::ValuesIn(game::kAllBackgroundTypes),
                         [](const ::testing::TestParamInfo<BackgroundTypes>& p) {
                             return std::string(game::BackgroundTypeName(p.param));
                         });

TEST_F(ObstacleField, ASurvivingFieldStaysForTheNextBattleOfTheLevelAndChangesWithTheLevel) {
    Load(4);
    std::vector<game::ObstacleGeneratorRoot*> roots = MakeAllGenerators();
    StepSeconds(0.5);
    std::vector<engine::Ref<Object>> first;
    for (auto* root : roots) {
        for (Object* o : ObstaclesOf(*root)) {
            first.emplace_back(o);
        }
    }
    engine::Ref<game::ObstacleGeneratorRoot> kept(*roots.back());

    Load(4);  // the next battle at the same level
    ASSERT_TRUE(kept.Get());
    kept->Init();
    StepSeconds(0.5);
    for (const auto& r : first) {
        EXPECT_TRUE(r.Get()) << "same level, same field";
    }

    Load(5);
    StepSeconds(0.5);
    EXPECT_FALSE(kept.Get()) << "a new level gets a field of its own";
    for (const auto& r : first) {
        EXPECT_FALSE(r.Get()) << "a new level lays out every row again";
    }
}

// A battle across a field crowded with obstacles: all three generators and two more dense rows on
// the walkable ground beside the band. Every unit that runs at an opponent gets there or into a
// fight (within a few steps of it, and then one of the two strikes soon: two that circle each
// other never do); none stands off the nav mesh, none is removed by the watchdog for not moving,
// and the battle ends.
class CrowdedBattle : public ObstacleField,
                      public ::testing::WithParamInterface<BackgroundTypes> {};

TEST_P(CrowdedBattle, ABattleOnAFieldFullOfObstaclesEndsWithNoUnitStuck) {
    game::GameModel::BackgroundType = GetParam();
    Load(20);
    MakeAllGenerators();
    Object& dense = World().CreateObject("Dense rows");
    dense.SetSurvivesSceneLoad(true);
    for (float z : {-29.f, 26.f}) {
        Object& row = World().CreateObject("Dense row", &dense.GetTransform());
        row.GetTransform().SetPosition({-940.f, 0.f, z});
        auto& g = row.AddComponent<game::ObstaclesGenerator>();
        g.Count = 90;
        g.ZDistMax = 22;
        g._spacing = 4.f;
        g._spacingFactor = 5.f;
        g._random90Degree = true;
        g._usePavement = true;
        g._obstaclesTemplates = content::ObstaclesOf(game::GameModel::BackgroundType).field;
    }
    StepSeconds(1.0);
    std::vector<glm::vec3> blocks;
    for (auto* nav : World().FindObjectsOfType<engine::NavObstacle>()) {
        if (OnWalkableField(nav->GetTransform().Position())) {
            blocks.push_back(nav->GetTransform().Position());
        }
    }
    const size_t cutting = blocks.size();
    EXPECT_GT(cutting, 150u) << "a crowded field";

    // Every row of the grid's front half, the outer rows nearest the obstacles among them.
    game::GameModel::Gold = 100000;
    SelectTroop(TroopIndex("MeleeA"));
    for (int row = -7; row <= 6; ++row) {
        for (int column = 6; column >= 3; --column) {
            TapMarker(column, row);
        }
    }
    SelectTroop(TroopIndex("Knight"));
    for (int row : {-7, -6, 5, 6}) {
        for (int column = 2; column >= -1; --column) {
            TapMarker(column, row);
        }
    }
    ASSERT_GE(Live(game::GameModel::PlayerTroops), 60);
    PressBattle();

    engine::LogCapture log;
    struct Track {
        glm::vec3 at{0.f};
        double runningSince = -1.0;  // running at an opponent without getting anywhere, since
        glm::vec3 from{0.f};
        // Close to its opponent with neither of them striking anyone (circling each other, or
        // held apart), since; and that opponent.
        double closeSince = -1.0;
        const game::Character* closeTo = nullptr;
    };
    std::map<const game::Character*, Track> tracks;
    std::set<const game::Character*> cameClose;  // within 3 of an obstacle at some time
    double longestStall = 0.0, longestClose = 0.0;
    std::string worst, worstClose;
    double t = 0.0;
    constexpr double kLimit = 400.0, kSample = 0.5;
    constexpr float kAtTheFight = 5.f;
    while (t < kLimit && !InState(&game::GameController::ActionGameWin) &&
           !InState(&game::GameController::ActionGameOver)) {
        StepSeconds(kSample);
        t += kSample;
        for (const auto* list : {&game::GameModel::PlayerTroops, &game::GameModel::PlayerTargets}) {
            for (const auto& e : *list) {
                Object* o = e.Get();
                auto* c = o ? o->GetComponent<game::Character>() : nullptr;
                if (!c || c->IsDead()) {
                    continue;
                }
                auto* agent = c->agent.Get();
                ASSERT_TRUE(agent && agent->IsOnNavMesh())
                    << o->Name() << " off the nav mesh at " << o->GetTransform().Position().x
                    << ", " << o->GetTransform().Position().z;
                Track& tr = tracks[c];
                const glm::vec3 p = o->GetTransform().Position();
                for (const glm::vec3& b : blocks) {
                    if (std::abs(b.x - p.x) < 3.f && std::abs(b.z - p.z) < 3.f) {
                        cameClose.insert(c);
                        break;
                    }
                }
                // A unit a few steps from its opponent, held up in the scrum around it, has got
                // into the fight; only one still on its way counts as held up.
                const bool chasing =
                    c->_action == &game::Character::ActionRunningToOpponent && c->currentTarget &&
                    !agent->IsStopped() &&
                    glm::distance(c->currentTarget->GetTransform().Position(), p) > kAtTheFight;
                const game::Character* target = c->currentTarget.Get();
                const bool closeWithoutFight =
                    c->_action == &game::Character::ActionRunningToOpponent && target &&
                    !c->IsAttacking && !target->IsAttacking &&
                    glm::distance(target->GetTransform().Position(), p) <= kAtTheFight;
                if (!closeWithoutFight || target != tr.closeTo) {
                    tr.closeSince = closeWithoutFight ? t : -1.0;
                    tr.closeTo = closeWithoutFight ? target : nullptr;
                } else if (t - tr.closeSince > longestClose) {
                    longestClose = t - tr.closeSince;
                    worstClose =
                        o->Name() + " near " + std::to_string(p.x) + ", " + std::to_string(p.z);
                }
                if (!chasing || glm::distance(p, tr.from) > 1.f) {
                    tr.from = p;
                    tr.runningSince = chasing ? t : -1.0;
                } else if (tr.runningSince >= 0.0 && t - tr.runningSince > longestStall) {
                    longestStall = t - tr.runningSince;
                    worst = o->Name() + " near " + std::to_string(p.x) + ", " + std::to_string(p.z);
                }
            }
        }
    }
    EXPECT_TRUE(InState(&game::GameController::ActionGameWin) ||
                InState(&game::GameController::ActionGameOver))
        << "the battle ends within " << kLimit << " s";
    EXPECT_LT(longestStall, 6.0) << "longest a running unit made no headway: " << worst;
    EXPECT_LT(longestClose, 15.0) << "longest two units stood close with neither striking: "
                                  << worstClose;
    EXPECT_EQ(log.Count("CheckStartPos Death"), 0u);
    EXPECT_GT(cameClose.size(), 5u) << "units passed by obstacles on their way";
    World().Destroy(dense);
}

// Cars and walls turned across the way, trees, and wide boulders.
INSTANTIATE_TEST_SUITE_P(SomeKinds, CrowdedBattle,
                         ::testing::Values(BackgroundTypes::CityZombies, BackgroundTypes::Forest,
                                           BackgroundTypes::Rocky),
                         [](const ::testing::TestParamInfo<BackgroundTypes>& p) {
                             return std::string(game::BackgroundTypeName(p.param));
                         });

}  // namespace

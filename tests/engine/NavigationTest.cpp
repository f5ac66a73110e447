/*
 * Runs the navigation system as a game would: ground and obstacle pieces are laid out, agents are
 * added, frames are stepped, and positions and mesh queries are read back. A mesh is built when a
 * query or an agent first needs it, from the pieces as they stand then, so several tests count
 * builds to see when that happens. Others check that worlds and threads share the mesh of an
 * identical field. One scripted crowd is run twice with different settings and compared bit for
 * bit.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuild.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"

using engine::NavBox;
using engine::Navigation;
using engine::NavMeshAgent;
using engine::NavObstacle;
using engine::NavSurface;
using engine::Object;
using testsupport::WorldTest;

namespace {

// Height is left out because an agent may stand slightly off the ground's top; the tests allow
// 0.25 for that.
float Horizontal(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The size is the full extent, so it is halved here. A point exactly on the edge counts as
// outside.
bool InsideXZ(const glm::vec3& p, const glm::vec3& center, const glm::vec3& size) {
    return std::abs(p.x - center.x) < size.x * 0.5f && std::abs(p.z - center.z) < size.z * 0.5f;
}

// A 60 × 20 field (x 0..60, z 0..20, ground top at y 0), built from scene components.
class Nav : public WorldTest {
protected:
    Navigation& N() { return World().GetSystem<Navigation>(); }

    // With a height of 1 centred on y -0.5, the top lies at y 0.
    Object& Ground(glm::vec3 center = {30, -0.5f, 10}, glm::vec3 size = {60, 1, 20}) {
        Object& g = World().CreateObject("Ground");
        g.GetTransform().SetPosition(center);
        g.AddComponent<NavSurface>().SetSize(size);
        return g;
    }
    Object& Obstacle(glm::vec3 center, glm::vec3 size) {
        Object& o = World().CreateObject("Obstacle");
        o.GetTransform().SetPosition(center);
        auto& ob = o.AddComponent<NavObstacle>();
        ob.SetSize(size);
        return o;
    }
    // The position is set before the component is added, because the agent is put on the mesh as
    // soon as it exists and tests read IsOnNavMesh without a frame in between.
    NavMeshAgent& Agent(glm::vec3 at, float radius = 0.5f, float speed = 4.f) {
        Object& o = World().CreateObject("Unit");
        o.GetTransform().SetPosition(at);
        auto& a = o.AddComponent<NavMeshAgent>();
        a.SetRadius(radius);
        a.SetSpeed(speed);
        return a;
    }
    static glm::vec3 Pos(const NavMeshAgent& a) { return a.GetTransform().Position(); }
    // The agent's heading in degrees about +y, 0 facing +z, 90 facing +x.
    static float Yaw(const NavMeshAgent& a) {
        const glm::vec3 f = a.GetTransform().Forward();
        // The result lies between -180 and 180, so yaws near 180 have to be compared with a wrap.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// A wall across the field at x = 30 that leaves a gap only at z > 14.
const glm::vec3 kWallCenter{30, 1, 7};
// A length of 14 centred on z 7 covers z 0 to 14, so 6 of the field's 20 stay open. In x the wall
// spans 29 to 31.
const glm::vec3 kWallSize{2, 2, 14};

TEST_F(Nav, AgentWalksAroundAnObstacleAndStopsWithinStoppingDistance) {
    for (float stopping : {0.f, 2.f}) {
        SCOPED_TRACE(stopping);
        Ground();
        Obstacle(kWallCenter, kWallSize);
        NavMeshAgent& a = Agent({10, 0, 5});
        a.SetStoppingDistance(stopping);
        const glm::vec3 goal{50, 0, 5};
        ASSERT_TRUE(a.SetDestination(goal));
        // Guards the test itself: if the direct way were open, arriving would say nothing about
        // walking around.
        ASSERT_TRUE(N().Raycast({10, 0, 5}, goal)) << "the straight line must be blocked";

        float maxZ = 0.f;
        // At 60 frames a second this allows 30 seconds, and the loop ends early once the agent is
        // near enough.
        for (int frame = 0; frame < 60 * 30 && Horizontal(Pos(a), goal) > stopping + 0.1f;
             ++frame) {
            Step();
            ASSERT_FALSE(InsideXZ(Pos(a), kWallCenter, kWallSize)) << "frame " << frame;
            maxZ = std::max(maxZ, Pos(a).z);
        }
        StepSeconds(1.0);  // it stays there
        EXPECT_LE(Horizontal(Pos(a), goal), stopping + 0.1f);
        // The start and the goal both lie at z 5, so the agent can pass z 14 only by making the
        // detour.
        EXPECT_GT(maxZ, 14.f) << "went through the gap";
        EXPECT_LE(a.RemainingDistance(), stopping + 0.1f);
        EXPECT_LT(glm::length(a.Velocity()), 0.2f);
        EXPECT_NEAR(Pos(a).y, 0.f, 0.25f) << "stands on the ground";

        // Objects made here get no tag of their own and are found as "Untagged", so this clears
        // the whole field for the next stopping distance.
        for (Object* o : World().FindAllWithTag("Untagged")) {
            World().Destroy(*o);
        }
        Step();
    }
}

TEST_F(Nav, StopsWhenToldAndWalksOnWhenUnstopped) {
    Ground();
    NavMeshAgent& a = Agent({5, 0, 10});
    const glm::vec3 goal{55, 0, 10};
    a.SetDestination(goal);
    StepSeconds(1.0);
    // A second at speed 4 covers at most 4 units; asking for 2 leaves time to speed up.
    float walked = Pos(a).x - 5.f;
    EXPECT_GT(walked, 2.f);

    a.SetStopped(true);
    StepSeconds(1.0);  // braking
    glm::vec3 stoppedAt = Pos(a);
    StepSeconds(2.0);
    EXPECT_LT(Horizontal(Pos(a), stoppedAt), 0.01f);
    EXPECT_TRUE(a.IsStopped());
    EXPECT_LT(glm::length(a.Velocity()), 0.01f);
    // The destination outlives the stop, which is why no new SetDestination is needed below.
    EXPECT_LT(Horizontal(a.Destination(), goal), 1e-3f) << "kept while stopped";

    a.SetStopped(false);
    // The 50 units from start to goal take 12.5 s at speed 4, so 20 s is ample.
    StepSeconds(20.0);
    EXPECT_LT(Horizontal(Pos(a), goal), 0.2f);
}

TEST_F(Nav, AgentsOffTheFieldReadOffTheMeshAndDoNotMove) {
    Ground();
    Obstacle({30, 1, 10}, {6, 2, 6});
    struct Case {
        const char* name;
        glm::vec3 at;
        bool onMesh;
    };
    // Height counts as well: half a unit above the ground still belongs to the field, 10 below
    // does not. The middle of an obstacle is a hole in the mesh.
    const Case cases[] = {
        {"middle of the field", {10, 0, 10}, true},
        {"slightly above the ground", {10, 0.5f, 10}, true},
        {"beyond the far side", {10, 0, 30}, false},
        {"before the start", {-10, 0, 10}, false},
        {"far below the ground", {10, -10, 10}, false},
        {"inside an obstacle", {30, 0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& a = Agent(c.at);
        EXPECT_EQ(a.IsOnNavMesh(), c.onMesh);
        EXPECT_EQ(N().IsOnNavMesh(c.at), c.onMesh);
        // The goal itself is on the mesh in each case, so a refusal comes from where the agent
        // stands.
        EXPECT_EQ(a.SetDestination({50, 0, 10}), c.onMesh);
        StepSeconds(1.0);
        if (!c.onMesh) {
            EXPECT_EQ(Pos(a), c.at) << "an agent off the mesh stays where it was put";
        }
        // The first two cases use the same spot, so an agent has to be gone before the next one
        // arrives or the two would push each other.
        World().Destroy(a.GetObject());
        Step();
    }
}

TEST_F(Nav, AnOffMeshAgentMovedOntoTheFieldIsPlacedThere) {
    Ground();
    NavMeshAgent& a = Agent({-20, 0, 10});
    Step();
    EXPECT_FALSE(a.IsOnNavMesh());
    // Moving the object is enough: the next frame finds it over the mesh and lets the agent join,
    // with no call on the agent itself.
    a.GetTransform().SetPosition({20, 0, 10});
    Step();
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_TRUE(a.SetDestination({40, 0, 10}));
    StepSeconds(8.0);
    EXPECT_LT(Horizontal(Pos(a), {40, 0, 10}), 0.2f);
}

TEST_F(Nav, HeadOnAgentsDoNotPassThroughEachOther) {
    struct Case {
        float radiusA, radiusB, interval;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 1.f / 30.f},
        {0.5f, 0.5f, 0.f},  // crowd updated every frame
        {1.f, 0.5f, 1.f / 30.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radiusA << " " << c.radiusB << " " << c.interval);
        engine::NavCrowdSettings cs;
        cs.updateInterval = c.interval;
        // The interval is set before any agent joins, so the whole run uses it.
        N().SetCrowdSettings(cs);
        Ground();
        NavMeshAgent& a = Agent({10, 0, 10}, c.radiusA);
        NavMeshAgent& b = Agent({40, 0, 10}, c.radiusB);
        a.SetDestination({40, 0, 10});
        b.SetDestination({10, 0, 10});
        float closest = 1e9f;
        // The 30 units take 7.5 s at speed 4; the rest of the 15 s is for slowing down and
        // stepping aside.
        for (int frame = 0; frame < 60 * 15; ++frame) {
            Step();
            closest = std::min(closest, Horizontal(Pos(a), Pos(b)));
        }
        // Some overlap is allowed: radii 0.5 and 0.5 may come as near as 0.8, and 1 and 0.5 as
        // near as 1.2.
        EXPECT_GE(closest, 0.8f * (c.radiusA + c.radiusB));
        EXPECT_LT(Horizontal(Pos(a), {40, 0, 10}), 0.5f) << "they got past each other";
        EXPECT_LT(Horizontal(Pos(b), {10, 0, 10}), 0.5f);
        World().Destroy(a.GetObject());
        World().Destroy(b.GetObject());
        World().Destroy(*World().Find("Ground"));
        Step();
    }
}

TEST_F(Nav, AWiderRadiusPushesNeighboursAway) {
    Ground();
    NavMeshAgent& a = Agent({20, 0, 10});
    NavMeshAgent& b = Agent({21.5f, 0, 10});
    StepSeconds(1.0);
    // The radii add up to 1 and the agents stand 1.5 apart, so they do not touch.
    EXPECT_NEAR(Horizontal(Pos(a), Pos(b)), 1.5f, 0.05f) << "no overlap, no push";
    a.SetRadius(2.f);  // as a unit does while attacking
    StepSeconds(1.0);
    // The radii now add up to 2.5, and 90 percent of that, 2.25, must be reached although neither
    // agent has a destination.
    EXPECT_GE(Horizontal(Pos(a), Pos(b)), 0.9f * 2.5f);
}

TEST_F(Nav, SamplePositionSnapsToTheMesh) {
    Ground();
    Obstacle({30, 1, 10}, {4, 2, 4});
    struct Case {
        const char* name;
        glm::vec3 at;
        float maxDistance;
        bool found;
        glm::vec3 expected;  // within 0.3 horizontally, when found
    };
    // The mesh ends about an agent's radius short of an edge. The crate's face is at x 32, so from
    // x 31 the nearest point is near 32.5. From z -8 the field is more than 5 away, so nothing is
    // found.
    const Case cases[] = {
        {"above the ground", {10, 3, 10}, 5.f, true, {10, 0, 10}},
        {"beside the field", {10, 0, -2}, 5.f, true, {10, 0, 1}},  // edge and radius
        {"too far beside it", {10, 0, -8}, 5.f, false, {}},
        {"in front of the obstacle", {27, 0, 10}, 2.f, true, {27, 0, 10}},
        {"inside the obstacle", {31, 0, 10}, 3.f, true, {32.5f, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = N().SamplePosition(c.at, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.found);
        if (c.found) {
            EXPECT_LT(Horizontal(*p, c.expected), 0.3f) << p->x << " " << p->z;
            EXPECT_NEAR(p->y, 0.f, 0.25f);
            // The point found must pass the mesh's own test, so that callers can place an agent
            // there directly.
            EXPECT_TRUE(N().IsOnNavMesh(*p));
        }
    }
}

// Destinations found for a point are remembered, but only for the mesh and range they were found
// with: the same point is looked for again on a new mesh or with a new range.
TEST_F(Nav, ADestinationIsLookedForAgainOnANewMeshOrWithANewRange) {
    Ground();
    NavMeshAgent& a = Agent({10, 0, 10});
    const glm::vec3 spot{40, 0, 10};
    ASSERT_TRUE(a.SetDestination(spot));
    EXPECT_LT(Horizontal(a.Destination(), spot), 0.01f);

    Obstacle({40, 1, 10}, {4, 2, 4});  // a crate over the spot
    ASSERT_TRUE(a.SetDestination(spot));
    // The crate reaches 2 units from the spot to each side, so a remembered answer would show up
    // as a distance near 0.
    EXPECT_GT(Horizontal(a.Destination(), spot), 1.9f) << "the point beside the crate";
    StepSeconds(15);
    EXPECT_LT(Horizontal(Pos(a), a.Destination()), 0.6f) << "walked there, not into the crate";

    const glm::vec3 off{30, 0, 30};  // 10 beyond the field's far edge
    ASSERT_TRUE(a.SetDestination(off));
    // Starts from the settings in use, so that just the range changes.
    engine::NavCrowdSettings cs = N().CrowdSettings();
    cs.destinationRange = 5.f;
    N().SetCrowdSettings(cs);
    // The same point was accepted a moment ago with the longer range, so a remembered result must
    // not be used here. The refusal also clears the destination the agent had.
    EXPECT_FALSE(a.SetDestination(off)) << "out of the shorter range";
    EXPECT_FALSE(a.HasDestination());
}

TEST_F(Nav, FindPathAndRaycastGoAroundObstacles) {
    Ground();
    Obstacle(kWallCenter, kWallSize);
    auto path = N().FindPath({10, 0, 5}, {50, 0, 5});
    // A straight path has two points, so at least one corner is needed to get past the wall.
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(Horizontal(path.front(), {10, 0, 5}), 0.1f);
    EXPECT_LT(Horizontal(path.back(), {50, 0, 5}), 0.1f);
    for (size_t i = 1; i < path.size(); ++i) {
        // Samples along each leg, since a path could have all its corners outside the wall and
        // still cut through it.
        for (float t = 0.f; t <= 1.f; t += 0.02f) {
            glm::vec3 p = path[i - 1] + (path[i] - path[i - 1]) * t;
            ASSERT_FALSE(InsideXZ(p, kWallCenter, kWallSize));
        }
    }

    auto hit = N().Raycast({10, 0, 5}, {50, 0, 5});
    ASSERT_TRUE(hit);
    // The wall's face is at x 29, less the radius of 0.5 gives 28.5. The normal points back toward
    // the start of the ray.
    EXPECT_NEAR(hit->position.x, 28.5f, 0.3f) << "wall face minus the agent radius";
    EXPECT_NEAR(hit->normal.x, -1.f, 0.1f);
    EXPECT_FALSE(N().Raycast({10, 0, 17}, {50, 0, 17})) << "through the gap";
    EXPECT_TRUE(N().FindPath({10, 0, 5}, {10, 0, 40}).empty()) << "end off the mesh";
}

// A field built again from the same pieces (the next battle of a balance run, in this thread or
// another) takes the first build's mesh: no second voxelising, the same paths; a moved piece is a
// new field.
TEST_F(Nav, AnUnchangedFieldIsVoxelisedOnce) {
    // The second triple of a NavBox is half the size: 30, 0.5 and 10 around this centre give the
    // same 60 by 20 field that Ground makes.
    const std::vector<NavBox> ground = {{{30, -0.5f, 10}, {30, 0.5f, 10}}};
    const std::vector<NavBox> wall = {{{33.25f, 1, 7}, {1.5f, 2, 7}}};
    engine::World other;
    ASSERT_TRUE(N().Build({}, ground, wall));
    // Read after the first build, because the counter is shared between worlds and only its change
    // tells anything.
    const uint64_t builds = engine::NavMeshRecastBuilds();
    const auto path = N().FindPath({10, 0, 5}, {50, 0, 5});
    ASSERT_GE(path.size(), 3u);

    // A different world with its own navigation system; the count stays the same because the mesh
    // is shared outside the worlds.
    Navigation& again = other.GetSystem<Navigation>();
    ASSERT_TRUE(again.Build({}, ground, wall));
    EXPECT_EQ(engine::NavMeshRecastBuilds(), builds);
    EXPECT_EQ(again.FindPath({10, 0, 5}, {50, 0, 5}), path);

    std::vector<NavBox> moved = wall;
    moved[0].center.x += 5.f;
    ASSERT_TRUE(again.Build({}, ground, moved));
    EXPECT_EQ(engine::NavMeshRecastBuilds(), builds + 1);
    // Comparing the paths shows that the moved wall really took effect and the earlier mesh was
    // not handed out again.
    EXPECT_NE(again.FindPath({10, 0, 5}, {50, 0, 5}), path);
}

// Battles of one level fought side by side ask for the same new field at once: one thread builds
// it, the others wait for that build and take its mesh.
TEST_F(Nav, AFieldAskedForByManyThreadsAtOnceIsVoxelisedOnce) {
    const std::vector<NavBox> ground = {{{30, -0.5f, 10}, {30, 0.5f, 10}}};
    // The count below must rise by exactly one, so this wall's place must be used by no other
    // test: a field built before would be taken from memory and the count would not move.
    const std::vector<NavBox> wall = {{{21.75f, 1, 12}, {1.5f, 2, 6}}};
    const uint64_t builds = engine::NavMeshRecastBuilds();
    constexpr int kThreads = 6;
    // Sized before the threads start, so each thread fills its own element without a lock and
    // nothing is reallocated under them.
    std::vector<std::vector<unsigned char>> meshes(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            engine::NavMeshBuildResult r = engine::BuildNavMeshData({}, ground, wall);
            meshes[static_cast<size_t>(i)].assign(r.data.Data(), r.data.Data() + r.data.Size());
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(engine::NavMeshRecastBuilds(), builds + 1);
    ASSERT_FALSE(meshes[0].empty());
    for (const auto& mesh : meshes) {
        // The meshes are compared byte by byte, so a thread that got a partly built one would
        // show.
        EXPECT_EQ(mesh, meshes[0]);
    }
}

TEST_F(Nav, MeshFollowsTheScenePieces) {
    Ground();
    EXPECT_TRUE(N().IsOnNavMesh({30, 0, 10}));
    // Read after the first query, since that query is what builds the mesh when no agent is there.
    uint64_t builds = N().BuildCount();
    Object& o = Obstacle({30, 1, 10}, {4, 2, 4});
    EXPECT_FALSE(N().IsOnNavMesh({30, 0, 10})) << "adding an obstacle rebuilt the mesh";
    // Adding the obstacle and setting its size are two changes, but the mesh is built once, at the
    // query after them.
    EXPECT_EQ(N().BuildCount(), builds + 1);

    o.GetTransform().SetPosition({40, 1, 10});
    Step();
    EXPECT_TRUE(N().IsOnNavMesh({30, 0, 10}));
    EXPECT_FALSE(N().IsOnNavMesh({40, 0, 10}));

    o.SetActive(false);
    // Switching a piece off is seen by the next query without a frame in between; the move above
    // was given a Step.
    EXPECT_TRUE(N().IsOnNavMesh({40, 0, 10}));
    Step(5);
    EXPECT_EQ(N().BuildCount(), builds + 3) << "nothing changed, nothing rebuilt";
}

// A piece's box set anew: the mesh follows a box that changed, and is left alone for the same box.
TEST_F(Nav, MeshFollowsThePiecesBoxes) {
    Object& ground = Ground();
    NavObstacle& crate = *Obstacle({30, 1, 10}, {4, 2, 4}).GetComponent<NavObstacle>();
    // The crate spans x 28 to 32, so 31.5 is under it at first. Cut down to a width of 1 it ends
    // at 30.5, and the same point is free.
    EXPECT_FALSE(N().IsOnNavMesh({31.5f, 0, 10}));
    const uint64_t builds = N().BuildCount();

    crate.SetSize({4, 2, 4});
    crate.SetCenter({0, 0, 0});
    EXPECT_FALSE(N().IsOnNavMesh({31.5f, 0, 10}));
    EXPECT_EQ(N().BuildCount(), builds) << "the same box: nothing rebuilt";

    crate.SetSize({1, 2, 1});
    EXPECT_TRUE(N().IsOnNavMesh({31.5f, 0, 10})) << "the smaller crate leaves room";
    EXPECT_FALSE(N().IsOnNavMesh({30, 0, 10}));
    crate.SetCenter({10, 0, 0});
    EXPECT_TRUE(N().IsOnNavMesh({30, 0, 10}));
    // The centre is an offset from the object: the crate stays at x 30 and its box moves to 40.
    EXPECT_FALSE(N().IsOnNavMesh({40, 0, 10})) << "the box moved within its object";
    ground.GetComponent<NavSurface>()->SetSize({40, 1, 20});
    // A width of 40 around x 30 leaves 10 to 50, so 55 is off the field.
    EXPECT_FALSE(N().IsOnNavMesh({55, 0, 10})) << "the ground shrank";
    // Three real changes were each followed by a query, which makes three builds; setting the same
    // box again made none.
    EXPECT_EQ(N().BuildCount(), builds + 3);
}

TEST_F(Nav, AFieldLaidOutBeforeItsUnitsIsVoxelisedOnceWhenTheFirstComes) {
    const uint64_t builds = N().BuildCount();
    Ground();
    Step();
    Object& crate = Obstacle({30, 1, 10}, {4, 2, 4});
    Step();
    crate.GetTransform().SetPosition({40, 1, 10});
    Obstacle({10, 1, 10}, {4, 2, 4});
    Step(3);
    // Pieces are added and moved over several frames, yet with no agent and no query the work is
    // put off.
    EXPECT_EQ(N().BuildCount(), builds) << "nothing needed the mesh yet";

    NavMeshAgent& a = Agent({20, 0, 10});
    // The agent asks for the mesh as it is added, so one build covers all the changes made so far.
    EXPECT_EQ(N().BuildCount(), builds + 1);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_TRUE(N().IsOnNavMesh({30, 0, 10})) << "built from the field as it is now";
    EXPECT_FALSE(N().IsOnNavMesh({40, 0, 10}));
    EXPECT_FALSE(N().IsOnNavMesh({10, 0, 10}));

    crate.GetTransform().SetPosition({50, 1, 10});
    Step();
    // The count is read before any query, so this build comes from the frame itself: an agent
    // standing on the field can't wait for someone to ask.
    EXPECT_EQ(N().BuildCount(), builds + 2) << "with an agent there, a change rebuilds at once";
    EXPECT_TRUE(N().IsOnNavMesh({40, 0, 10}));
}

// The three scenes share no ground: one covers x 0 to 50, one 100 to 150 and the last has none. A
// mesh or agent left from the scene before would show in the queries that follow.
TEST_F(Nav, LoadingASceneRebuildsForItsField) {
    engine::RegisterScene("NavTestNear", [](engine::World& w) {
        Object& g = w.CreateObject("Ground");
        g.GetTransform().SetPosition({25, -0.5f, 10});
        g.AddComponent<NavSurface>().SetSize({50, 1, 20});
        Object& u = w.CreateObject("Unit");
        u.GetTransform().SetPosition({10, 0, 10});
        u.AddComponent<NavMeshAgent>();
    });
    engine::RegisterScene("NavTestFar", [](engine::World& w) {
        Object& g = w.CreateObject("Ground");
        g.GetTransform().SetPosition({125, -0.5f, 10});
        g.AddComponent<NavSurface>().SetSize({50, 1, 20});
    });
    engine::RegisterScene("NavTestMenu", [](engine::World& w) { w.CreateObject("Title"); });

    ASSERT_TRUE(World().LoadSceneNow("NavTestNear"));
    auto* unit = World().Find("Unit")->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(unit->IsOnNavMesh()) << "placed on the mesh the scene's ground makes";
    EXPECT_TRUE(N().IsOnNavMesh({25, 0, 10}));
    EXPECT_FALSE(N().IsOnNavMesh({125, 0, 10}));
    EXPECT_EQ(N().CrowdAgentCount(), 1);

    ASSERT_TRUE(World().LoadSceneNow("NavTestFar"));
    EXPECT_FALSE(N().IsOnNavMesh({25, 0, 10}));
    EXPECT_TRUE(N().IsOnNavMesh({125, 0, 10}));
    // The agent of the scene before must leave the crowd along with its object.
    EXPECT_EQ(N().CrowdAgentCount(), 0);

    // Starts listening just before the scene without a field, so that any line logged belongs to
    // that scene.
    engine::LogCapture log;
    ASSERT_TRUE(World().LoadSceneNow("NavTestMenu"));
    Step();
    EXPECT_FALSE(N().HasMesh());
    EXPECT_TRUE(log.Lines().empty()) << "a scene with no field is not an error";
}

TEST_F(Nav, GameCodeMovingTheObjectWarpsTheAgent) {
    Ground();
    NavMeshAgent& a = Agent({5, 0, 5});
    const glm::vec3 goal{55, 0, 5};
    a.SetDestination(goal);
    StepSeconds(1.0);
    a.GetTransform().SetPosition({30, 0, 15});
    Step();
    // The agent must take over the new position; otherwise the crowd's own record of where it
    // stood would drag the object back on the next update.
    EXPECT_LT(Horizontal(Pos(a), {30, 0, 15}), 0.3f) << "not pulled back";
    EXPECT_LT(Horizontal(a.Destination(), goal), 1e-3f);
    // From (30, 15) to (55, 5) is about 27 units, or 7 s at speed 4.
    StepSeconds(12.0);
    EXPECT_LT(Horizontal(Pos(a), goal), 0.2f);

    // Turning the object (units face their target) is not a move.
    glm::vec3 at = Pos(a);
    a.GetTransform().LookAt(at + glm::vec3(0, 0, 1));
    Step();
    // The warp reacts to a changed position, so setting a new rotation must leave the agent where
    // it stands.
    EXPECT_LT(Horizontal(Pos(a), at), 0.01f);
}

TEST_F(Nav, ObjectsFollowSmoothlyAndTurnTowardWhereTheyWalk) {
    Ground();
    NavMeshAgent& a = Agent({5, 0, 10});
    a.SetAngularSpeed(360.f);
    a.SetDestination({55, 0, 10});
    StepSeconds(0.5);
    float last = Pos(a).x;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // An object moved just on crowd updates would keep its x in the frames between them and
        // fail here.
        EXPECT_GT(Pos(a).x, last) << "moved in frame " << frame << " (between crowd updates too)";
        last = Pos(a).x;
    }
    glm::vec3 forward = a.GetTransform().Forward();
    EXPECT_GT(forward.x, 0.95f);

    World().SetTimeScale(0.f);
    Step(10);
    // An exact comparison: at time scale 0 not even the smoothing between updates may move the
    // object.
    EXPECT_EQ(Pos(a).x, last) << "paused";
}

// A walking agent's turn is worked out again only when what it depends on changed; turning the
// object from game code (or changing the turn speed) must still count from the new rotation.
TEST_F(Nav, AWalkingAgentTurnsFromWhereGameCodeLastTurnedItAtItsCurrentTurnSpeed) {
    Ground();
    NavMeshAgent& a = Agent({5, 0, 10});
    a.SetAngularSpeed(360.f);
    a.SetDestination({55, 0, 10});
    StepSeconds(1.0);
    ASSERT_NEAR(Yaw(a), 90.f, 0.5f) << "walking along +x, facing it";
    // One frame each, so that the cases fall on frames with and without a crowd update.
    for (float speed : {60.f, 0.f, 600.f, 120.f, 60.f}) {
        SCOPED_TRACE(speed);
        a.SetAngularSpeed(speed);
        a.GetTransform().LookAt(Pos(a) + glm::vec3(0, 0, 1));  // facing +z: yaw 0
        Step();
        EXPECT_NEAR(Yaw(a), speed / 60.f, 0.05f) << "one frame's turn from +z toward +x";
    }
    a.SetAngularSpeed(360.f);
    // At 360 degrees a second 30 frames allow 180 degrees, twice what the way back to 90 needs.
    Step(30);
    EXPECT_NEAR(Yaw(a), 90.f, 0.5f) << "turned back to where it walks";
}

// Turned away by game code, a walking agent turns back the short way, also when that way passes
// behind it (through a yaw of 180 degrees).
TEST_F(Nav, AWalkingAgentTurnsBackTheShortWay) {
    Ground();
    NavMeshAgent& a = Agent({55, 0, 10});
    a.SetAngularSpeed(360.f);
    a.SetDestination({5, 0, 10});
    StepSeconds(1.0);
    ASSERT_NEAR(Yaw(a), -90.f, 0.5f) << "walking along -x, facing it";
    struct Case {
        float from;  // yaw game code turns it to, degrees
        float step;  // the first frame's turn, at 60 degrees a second
    };
    // The agent walks at yaw -90. From -150 that is 60 degrees up, so the first step is +1. From
    // 135 the direct difference is -225, which is 135 the other way through 180, so the step is
    // again +1. From -30 it is 60 down, so -1.
    const Case cases[] = {{0.f, -1.f}, {-150.f, 1.f}, {135.f, 1.f}, {175.f, 1.f}, {-30.f, -1.f}};
    a.SetAngularSpeed(60.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const float r = glm::radians(c.from);
        // The sine in x and the cosine in z match how Yaw measures, so LookAt gives exactly the
        // yaw of the case.
        a.GetTransform().LookAt(Pos(a) + glm::vec3(std::sin(r), 0, std::cos(r)));
        Step();
        // The remainder folds the difference into -180 to 180, so that yaws a full turn apart
        // count as equal.
        EXPECT_NEAR(std::remainder(Yaw(a) - (c.from + c.step), 360.f), 0.f, 0.05f);
    }
}

TEST_F(Nav, DisablingAnAgentTakesItOutOfTheCrowd) {
    Ground();
    NavMeshAgent& a = Agent({5, 0, 10});
    a.SetDestination({55, 0, 10});
    StepSeconds(1.0);
    EXPECT_EQ(N().CrowdAgentCount(), 1);
    a.SetEnabled(false);
    // The agent leaves and rejoins the crowd inside SetEnabled, without a frame in between.
    EXPECT_EQ(N().CrowdAgentCount(), 0);
    glm::vec3 at = Pos(a);
    StepSeconds(1.0);
    // Compared exactly, because outside the crowd nothing may move the object.
    EXPECT_EQ(Pos(a), at);
    a.SetEnabled(true);
    EXPECT_EQ(N().CrowdAgentCount(), 1);
    StepSeconds(1.0);
    // The destination is kept by the agent while it is out of the crowd, so it is not set again.
    EXPECT_GT(Pos(a).x, at.x + 1.f) << "walks on to the destination it had";
}

TEST_F(Nav, AFullCrowdLogsOnceAndLetsLateAgentsInWhenOthersLeave) {
    engine::NavCrowdSettings cs;
    cs.capacity = 2;
    // With the most it may hold equal to the capacity, the crowd cannot grow and has to refuse
    // agents.
    cs.maxCapacity = 2;
    N().SetCrowdSettings(cs);
    Ground();
    engine::LogCapture log;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        // Lanes 4 units apart keep the agents from bumping, so whether one moves depends on its
        // place in the crowd alone.
        agents.push_back(&Agent({5, 0, 3.f + 4.f * static_cast<float>(i)}));
        agents.back()->SetDestination({50, 0, 3.f + 4.f * static_cast<float>(i)});
    }
    StepSeconds(1.0);
    // Two agents were refused over many frames, yet there is one message.
    EXPECT_EQ(log.Count("crowd is full"), 1u);
    EXPECT_EQ(N().CrowdAgentCount(), 2);
    EXPECT_TRUE(agents[3]->IsOnNavMesh()) << "refused by the crowd, yet standing on the field";
    EXPECT_EQ(Pos(*agents[3]).x, 5.f);

    World().Destroy(agents[0]->GetObject());
    StepSeconds(1.0);
    EXPECT_EQ(N().CrowdAgentCount(), 2);
    // Which of the two refused agents gets the free place is left open, so the test counts how
    // many have left x 5.
    int moved = (Pos(*agents[2]).x > 6.f ? 1 : 0) + (Pos(*agents[3]).x > 6.f ? 1 : 0);
    EXPECT_EQ(moved, 1) << "one late agent took the free place";

    cs.capacity = 8;
    cs.maxCapacity = 8;
    N().SetCrowdSettings(cs);
    // The three agents left are taken in by the change of settings itself, before the next frame.
    EXPECT_EQ(N().CrowdAgentCount(), 3) << "a bigger crowd takes everyone in";
    StepSeconds(1.0);
    EXPECT_GT(Pos(*agents[2]).x, 6.f);
    EXPECT_GT(Pos(*agents[3]).x, 6.f);
}

// One crowd scene, scripted by update number: a block of guards standing with nowhere to go, a
// column walking through them and a slalom of crates, agents sent a few steps (they arrive and
// stand), the column stopped for a while, then the guards sent off. Returns every agent's position
// and velocity after each update.
std::vector<glm::vec3> RunScriptedCrowd(bool skipIdleWork, engine::NavCrowdStats& stats) {
    // Each run has a world of its own, so nothing carries over from one run to the other.
    testsupport::WorldHarness h;
    auto& nav = h.world.GetSystem<Navigation>();
    engine::NavCrowdSettings cs;
    cs.skipIdleWork = skipIdleWork;
    nav.SetCrowdSettings(cs);
    Object& ground = h.world.CreateObject("Ground");
    ground.GetTransform().SetPosition({30, -0.5f, 10});
    ground.AddComponent<NavSurface>().SetSize({60, 1, 20});
    // Crates in a slalom, so that the field is many polygons and paths have corners to cut.
    for (int i = 0; i < 6; ++i) {
        Object& crate = h.world.CreateObject("Crate");
        // The crates stand at x 12, 18 and so on to 42, by turns at z 14 and z 6.
        crate.GetTransform().SetPosition(
            {12.f + 6.f * static_cast<float>(i), 1, i % 2 ? 6.f : 14.f});
        crate.AddComponent<NavObstacle>().SetSize({1.5f, 2, 5});
    }
    auto agent = [&](glm::vec3 at, float speed) -> NavMeshAgent& {
        Object& o = h.world.CreateObject("Unit");
        o.GetTransform().SetPosition(at);
        auto& a = o.AddComponent<NavMeshAgent>();
        a.SetSpeed(speed);
        return a;
    };
    std::vector<NavMeshAgent*> guards, column, near;
    for (int i = 0; i < 12; ++i) {
        // Three across and four deep, 1.2 apart, in the middle of the field and without a
        // destination until update 150.
        guards.push_back(&agent(
            {29.f + 1.2f * static_cast<float>(i % 3), 0, 8.f + 1.2f * static_cast<float>(i / 3)},
            3.f));
    }
    for (int i = 0; i < 10; ++i) {
        column.push_back(&agent(
            {4.f + 1.3f * static_cast<float>(i / 2), 0, 9.f + 1.5f * static_cast<float>(i % 2)},
            3.5f + 0.25f * static_cast<float>(i % 3)));
        column.back()->SetDestination({55, 0, i % 2 ? 16.f : 4.f});
    }
    for (int i = 0; i < 4; ++i) {
        glm::vec3 at{45.f + 2.f * static_cast<float>(i), 0, 3};
        near.push_back(&agent(at, 2.f));
        near.back()->SetStoppingDistance(0.3f);
        near.back()->SetDestination(at + glm::vec3(1.5f, 0, 1.f));
    }
    std::vector<glm::vec3> out;
    for (int update = 0; update < 300; ++update) {
        if (update == 90 || update == 110) {
            for (NavMeshAgent* a : column) {
                // True at update 90 and false at 110, so the column stands for 20 updates, two
                // thirds of a second.
                a->SetStopped(update == 90);
            }
        }
        if (update == 150) {
            for (NavMeshAgent* a : guards) {
                a->SetDestination(a->GetTransform().Position() + glm::vec3(-12, 0, 0));
            }
        }
        // The crowd is updated directly with a fixed time step, so the result doesn't depend on
        // how frames and crowd updates fall together.
        nav.UpdateCrowd(1.f / 30.f);
        for (const std::vector<NavMeshAgent*>* list : {&guards, &column, &near}) {
            for (NavMeshAgent* a : *list) {
                // With 26 agents and two values each, an update adds 52 entries in a fixed order,
                // so entry i belongs to update i / 52.
                out.push_back(a->GetTransform().Position());
                out.push_back(a->Velocity());
            }
        }
    }
    stats = nav.CrowdStats();
    return out;
}

TEST(NavCrowdWork, LeavingOutIdleWorkMovesTheCrowdExactlyAsBefore) {
    engine::NavCrowdStats trimmed, full;
    const std::vector<glm::vec3> a = RunScriptedCrowd(true, trimmed);
    const std::vector<glm::vec3> b = RunScriptedCrowd(false, full);
    ASSERT_EQ(a.size(), b.size());
    size_t firstDiff = a.size();
    for (size_t i = 0; i < a.size() && firstDiff == a.size(); ++i) {
        // Compares bits and not values, so even a zero with another sign counts as a difference.
        // The search stops at the first one, since later ones mostly follow from it.
        if (std::memcmp(&a[i], &b[i], sizeof(glm::vec3)) != 0) {
            firstDiff = i;
        }
    }
    EXPECT_EQ(firstDiff, a.size()) << "the first difference, bit for bit, at value " << firstDiff;
    // The scene has both kinds of idle work, or the comparison would show nothing.
    EXPECT_GT(trimmed.avoidanceSkipped, trimmed.updates / 10);
    EXPECT_GT(trimmed.straighteningSkipped, 0);
    // With skipping off both counters must stay at zero, which shows that the two runs really took
    // different ways.
    EXPECT_EQ(full.avoidanceSkipped + full.straighteningSkipped, 0);
    EXPECT_EQ(trimmed.updates, full.updates);
}

TEST_F(Nav, AStandingAgentWithoutAvoidanceIsStillPushedAsideNotWalkedThrough) {
    Ground();
    NavMeshAgent& stander = Agent({30, 0, 10});
    NavMeshAgent& walker = Agent({10, 0, 10});
    walker.SetDestination({50, 0, 10});  // straight through where the other stands
    float closest = 1e9f;
    // The 40 units take 10 s at speed 4, which leaves 2 s for getting around the other agent.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        closest = std::min(closest, Horizontal(Pos(stander), Pos(walker)));
    }
    EXPECT_GT(N().CrowdStats().avoidanceSkipped, 0) << "the stander sat out avoidance";
    // Both radii are 0.5, so the centres may come no nearer than 0.8, a small overlap. The stander
    // takes no part in avoidance, so this space comes from the walker and from agents being pushed
    // apart.
    EXPECT_GE(closest, 0.8f * 1.f);
    EXPECT_LT(Horizontal(Pos(walker), {50, 0, 10}), 0.5f) << "the walker got past";
}

TEST_F(Nav, AFullCrowdGrowsSoThatLateAgentsWalkToo) {
    engine::NavCrowdSettings cs;
    // Only the starting capacity is set; the most the crowd may hold keeps its default, which
    // leaves room to grow.
    cs.capacity = 2;
    N().SetCrowdSettings(cs);
    Ground();
    engine::LogCapture log;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 2; ++i) {
        agents.push_back(&Agent({5, 0, 3.f + 4.f * static_cast<float>(i)}));
        agents.back()->SetDestination({50, 0, 3.f + 4.f * static_cast<float>(i)});
    }
    StepSeconds(1.0);
    // Remembered before the crowd grows, to check that growing keeps the agents already walking
    // where they are.
    const glm::vec3 walked = Pos(*agents[0]);
    ASSERT_GT(walked.x, 6.f);
    for (int i = 2; i < 5; ++i) {  // three more join the full crowd
        agents.push_back(&Agent({5, 0, 3.f + 4.f * static_cast<float>(i)}));
        agents.back()->SetDestination({50, 0, 3.f + 4.f * static_cast<float>(i)});
    }
    EXPECT_GE(N().CrowdCapacity(), 5);
    // Read before any frame, so the late agents join as they are added.
    EXPECT_EQ(N().CrowdAgentCount(), 5);
    EXPECT_EQ(log.Count("crowd is full"), 0u);
    EXPECT_EQ(log.Count("crowd grows"), 1u) << "one growth makes room for all three";
    Step();
    // A crowd that started over while growing would put this agent back at x 5 or lose its speed
    // and destination.
    EXPECT_LT(Horizontal(Pos(*agents[0]), walked), 0.3f) << "walks on from where it stood";
    // The full way of 45 units takes about 11 s at speed 4, so the late agents have time too.
    StepSeconds(14.0);
    for (NavMeshAgent* a : agents) {
        EXPECT_GT(Pos(*a).x, 45.f) << "everyone, early and late, got there";
    }

    cs.capacity = 4;
    cs.maxCapacity = 4;
    N().SetCrowdSettings(cs);
    // The limit is lowered below the five agents present, so one loses its place and the refusal
    // is logged once.
    EXPECT_EQ(N().CrowdAgentCount(), 4) << "past the most it may hold, an agent is refused";
    EXPECT_EQ(log.Count("crowd is full"), 1u);
}

}  // namespace

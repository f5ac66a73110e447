#pragma once
// Navigation: the battle field's nav mesh (Recast), queries on it and the crowd (Detour) that moves
// every NavMeshAgent. Obtained with `world.GetSystem<engine::Navigation>()`.
//
// The mesh is built from the enabled NavSurface (walkable) and NavObstacle (blocking) components of
// the scene. Adding, removing, enabling, disabling or moving one of them marks the mesh stale; it
// is rebuilt before the next crowd update (while there are agents), query or added agent, so all
// the changes of one frame cost one build (about 60 ms for a 1000 × 40 field at the default cell
// size), and a field laid out over several frames before its units come costs one. Build() forces
// that now.
// Build(settings, boxes) builds from explicit boxes (tests, benchmarks) and stands until a
// component next changes. A rebuild re-places every agent at its object's position and re-sends its
// destination.
//
// The crowd moves at a fixed rate in game time (NavCrowdSettings::updateInterval), decoupled from
// the frame; agents' objects are interpolated between the last two crowd states. Loading a scene
// clears the mesh and the crowd (agents on surviving objects wait, off the mesh, for a new mesh).
//
// Failures inside a battle are quiet: a query with no mesh finds nothing, an agent that cannot be
// placed reads as off the mesh. The only log lines are a crowd growing, a crowd full at its most
// (once) and a failed build.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/World.h"

namespace engine {

class NavMeshAgent;
class NavSurface;
class Transform;
class NavObstacle;

// An oriented box in world space.
struct NavBox {
    glm::vec3 center{0.f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// How the mesh is voxelised. Lengths are world units unless said otherwise.
struct NavBuildSettings {
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
    float agentHeight = 2.f;
    // Walls and obstacles are kept this far from agents' centres.
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.6f;
    float agentMaxSlope = 45.f;  // degrees
    // Islands smaller than this many cells on a side are dropped.
    float regionMinSize = 8.f;
    float regionMergeSize = 20.f;
    // Long edges are split so that polygons stay usable for steering; 0 = no limit.
    float edgeMaxLength = 24.f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.f;  // in cells
    float detailSampleMaxError = 1.f;  // in cell heights
};

// How many velocities the crowd samples to steer around neighbours. Full is Detour's own setting,
// several times the cost of High.
enum class NavAvoidance { Off, Low, Medium, High, Full };

// The crowd. Changing the capacity or the neighbour grid starts a new crowd (agents are placed
// again where they stand, destinations kept). The defaults are
// measured (bench/NavigationBench.cpp): two armies of 250 walking through each other cost about a
// third of Detour's own settings per simulated second, with far fewer agents overlapping.
struct NavCrowdSettings {
    // Agents the crowd starts with room for. A full crowd grows (doubling, up to maxCapacity)
    // rather than leave an agent standing; growing places every agent again where it stands,
    // which costs its path, so a battle that knows its size sets it up front.
    int capacity = 2048;
    int maxCapacity = 16000;
    // The largest radius an agent may have; larger ones are clamped.
    float maxAgentRadius = 3.f;
    // Cell of the grid the crowd finds neighbours in. Detour takes only the first 32 agents it
    // meets in the cells around an agent, so big cells in a dense crowd miss the nearest ones and
    // agents walk into each other; about three unit diameters works best.
    float neighbourCellSize = 3.f;
    // Game seconds per crowd update; 0 updates once per frame with the frame time.
    float updateInterval = 1.f / 30.f;
    NavAvoidance avoidance = NavAvoidance::Low;
    // Neighbours within radius × this are considered for avoidance and separation.
    float collisionQueryFactor = 4.f;
    // How far (horizontally) from the mesh an agent may stand and still be put onto it.
    float placementRange = 1.f;
    // How far from the mesh a destination is looked for.
    float destinationRange = 25.f;
    // Each update leaves out, agent by agent, work whose result is known to change nothing:
    // avoidance for an agent asked to stand (its speed limit is zero, so the only velocity it can
    // pick is zero, which is what it is given without avoidance), and straightening a corridor of
    // one polygon (there is no corner to cut). The crowd moves exactly as with it off; off only to
    // compare.
    bool skipIdleWork = true;
};

// Work the crowd left out so far (see NavCrowdSettings::skipIdleWork), counted in agent updates.
struct NavCrowdStats {
    int64_t updates = 0;           // agent updates in all
    int64_t avoidanceSkipped = 0;  // of agents standing
    int64_t straighteningSkipped = 0;
};

struct NavRaycastHit {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

class Navigation : public System {
public:
    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // ---- the mesh ----
    // Builds from the scene's NavSurface and NavObstacle components. False (and a log line) when
    // there is nothing walkable or Recast fails; the old mesh is gone either way.
    bool Build();
    bool Build(const NavBuildSettings& settings, const std::vector<NavBox>& walkable,
               const std::vector<NavBox>& obstacles);
    // Drops the mesh and the crowd; agents read as off the mesh.
    void Clear();
    bool HasMesh();
    int PolygonCount() const { return _polygons; }
    uint64_t BuildCount() const { return _builds; }
    double LastBuildSeconds() const { return _lastBuildSeconds; }

    const NavBuildSettings& BuildSettings() const { return _buildSettings; }
    // Used by the builds from components; marks the mesh stale.
    void SetBuildSettings(const NavBuildSettings& settings);
    const NavCrowdSettings& CrowdSettings() const { return _crowdSettings; }
    void SetCrowdSettings(const NavCrowdSettings& settings);

    // ---- queries ----
    // The nearest point of the mesh within maxDistance (straight-line) of pos.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& pos, float maxDistance);
    // Whether the mesh lies under or over pos (within the agent height) within a horizontal
    // tolerance.
    bool IsOnNavMesh(const glm::vec3& pos, float horizontalTolerance = 0.5f);
    // Corner points of the shortest path, from the start's point on the mesh to the end's (or to
    // the reachable point nearest it); empty when either end is off the mesh.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to);
    // Walks a straight line along the mesh; the hit where a wall stops it, none when it gets there.
    std::optional<NavRaycastHit> Raycast(const glm::vec3& from, const glm::vec3& to);

    // ---- the crowd ----
    // Agents placed in the crowd (on the mesh).
    int CrowdAgentCount() const;
    int CrowdCapacity() const;
    // Moves the crowd by dt right now and puts the objects where their agents are (no
    // interpolation). OnFrame does the same at the fixed rate.
    void UpdateCrowd(float dt);
    const NavCrowdStats& CrowdStats() const { return _crowdStats; }

    void OnFrame(float dt) override;
    void OnSceneUnloaded() override;

private:
    friend class NavMeshAgent;
    friend class NavBoxSource;
    friend class NavSurface;
    friend class NavObstacle;
    struct Impl;

    // Called by the components.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void WarpAgent(NavMeshAgent& agent, const glm::vec3& pos);
    void SendTarget(NavMeshAgent& agent);
    void SendParams(NavMeshAgent& agent);
    std::optional<glm::vec3> SampleDestination(const glm::vec3& pos);
    float RemainingDistance(const NavMeshAgent& agent) const;
    void AddSource(NavSurface* surface, NavObstacle* obstacle);
    // A source's box was set (perhaps to what it was).
    void SourceEdited() { ++_sourceEdits; }
    void RemoveSource(NavSurface* surface, NavObstacle* obstacle);

    // Rebuilds a stale mesh.
    void EnsureMesh();
    // Warps agents whose objects game code moved.
    void DetectMoves();
    bool BuildFrom(const NavBuildSettings& settings, const std::vector<NavBox>& walkable,
                   const std::vector<NavBox>& obstacles);
    bool SourcesMoved() const;
    // A new crowd on the current mesh, with every agent placed again.
    bool InitCrowd();
    // A bigger crowd when this one is full and may grow; false when it may not.
    bool GrowCrowd();
    void PlaceAgent(NavMeshAgent& agent, const glm::vec3& pos);
    void UnplaceAgent(NavMeshAgent& agent);
    void RetryRefused();
    void Brake(NavMeshAgent& agent);
    // Sets which parts of the next update the agent takes part in.
    void TrimWork(const NavMeshAgent& agent, unsigned char allFlags);
    static void PrefetchAgent(const NavMeshAgent& agent);
    void StepCrowd(float dt);
    void WriteObjects(float alpha, float frameDt);

    World& _world;
    std::unique_ptr<Impl> _impl;
    NavBuildSettings _buildSettings;
    NavCrowdSettings _crowdSettings;

    std::vector<NavMeshAgent*> _agents;
    // The agents' objects' transforms, in the same order: the per-frame loops reach them
    // without a stop at the component and the object.
    std::vector<Transform*> _agentTransforms;
    std::vector<NavSurface*> _surfaces;
    std::vector<NavObstacle*> _obstacles;
    // The sources as they were when the mesh was last built from them, each with its transform
    // and box fields reached directly, so that checking them is one pass over this list. Valid
    // while the mesh is built from the sources: adding or removing one marks the mesh stale first.
    struct SourceState {
        const Transform* transform;
        const glm::vec3* center;
        const glm::vec3* size;
        uint64_t stamp;
        glm::vec3 centerThen, sizeThen;
    };
    std::vector<SourceState> _sourceStates;
    // Box edits so far, and when the mesh was last built from the sources: with none since, only
    // the transforms need looking at.
    uint64_t _sourceEdits = 0;
    uint64_t _sourceEditsAtBuild = 0;
    NavBuildSettings _meshSettings;  // of the current mesh
    int _refused = 0;                // agents on the mesh that a full crowd turned away
    bool _dirty = false;
    bool _builtFromSources = false;
    bool _fullLogged = false;

    NavCrowdStats _crowdStats;
    float _accumulator = 0.f;
    int _polygons = 0;
    uint64_t _builds = 0;
    double _lastBuildSeconds = 0.0;
};

}  // namespace engine

#include "engine/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuild.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavSurface.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// A long frame runs at most this many crowd updates; the rest of the time is dropped.
constexpr int kMaxStepsPerFrame = 4;
// Closer than this to its destination an agent counts as there, whatever its stopping distance.
constexpr float kArrived = 0.05f;
// The slowest an agent braking for its destination walks, so that it gets there.
constexpr float kCreepSpeed = 0.3f;
// Detour's neighbour grid numbers its entries in 16 bits, four per agent.
constexpr int kMostAgents = 16000;

const float* F(const glm::vec3& v) {
    return &v.x;
}
glm::vec3 V(const float* f) {
    return {f[0], f[1], f[2]};
}
// The per-frame loops over the agents wait mostly for memory: each agent's component, its
// object's transform and Detour's record of it lie apart. Asking for them this many agents ahead
// overlaps those waits.
constexpr size_t kAhead = 8;
inline void Prefetch(const void* p) {
    __builtin_prefetch(p);
}
void PrefetchTransform(const Transform* t) {
    Prefetch(t);
    Prefetch(reinterpret_cast<const char*>(t) + 64);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// The angle a brought into [-pi, pi], as std::remainder(a, 2 pi) gives it. That remainder is
// exact, and an angle already within half a turn is its own remainder, so only the others go to
// the library (the difference of two headings mostly lies within half a turn).
float WrapAngle(float a) {
    constexpr float kTurn = 2.f * glm::pi<float>();
    if (std::abs(a) <= 0.5f * kTurn) {
        return a;
    }
    return std::remainder(a, kTurn);
}
float Horizontal(const glm::vec3& a, const glm::vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct Navigation::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    // Destination searches remembered by the point asked about, bit for bit: the search depends
    // only on the point, the range and the mesh, and game code asks about the same points again
    // and again (a target standing still, every attacker of one target, then the point found,
    // which is what the crowd is sent). A slot holds the last search whose point hashed to it;
    // a new mesh or range forgets them all.
    struct Remembered {
        glm::vec3 from{0.f};
        glm::vec3 found{0.f};
        dtPolyRef ref = 0;
        uint32_t generation = 0;  // 0: empty
    };
    static constexpr size_t kRememberedSlots = 1024;
    std::vector<Remembered> remembered = std::vector<Remembered>(kRememberedSlots);
    uint32_t generation = 1;

    ~Impl() { Reset(); }
    void Reset() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        Forget();
    }
    void Forget() {
        if (++generation == 0) {
            std::fill(remembered.begin(), remembered.end(), Remembered{});
            generation = 1;
        }
    }

    // The nearest polygon within the box of half extents `ext` around pos.
    dtPolyRef Nearest(const glm::vec3& pos, const glm::vec3& ext, glm::vec3& out) const {
        if (!query) {
            return 0;
        }
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(query->findNearestPoly(F(pos), F(ext), &filter, &ref, pt))) {
            return 0;
        }
        if (ref) {
            out = V(pt);
        }
        return ref;
    }

    // Nearest(pos, (range, range, range), out), answered from the remembered searches when the
    // same point was asked about on this mesh with this range.
    dtPolyRef NearestDestination(const glm::vec3& pos, float range, glm::vec3& out) {
        if (!query) {
            return 0;
        }
        uint32_t bits[3];
        std::memcpy(bits, &pos.x, sizeof(bits));
        uint32_t h = bits[0] * 0x9E3779B1u ^ bits[1] * 0x85EBCA77u ^ bits[2] * 0xC2B2AE3Du;
        Remembered& slot = remembered[(h ^ (h >> 15)) % kRememberedSlots];
        if (slot.generation == generation && SameBits(slot.from, pos)) {
            if (slot.ref) {
                out = slot.found;
            }
            return slot.ref;
        }
        glm::vec3 found{0.f};
        dtPolyRef ref = Nearest(pos, glm::vec3(range), found);
        slot = {pos, found, ref, generation};
        if (ref) {
            out = found;
        }
        return ref;
    }
};

Navigation::Navigation(World& world) : _world(world), _impl(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
    // Agents outliving their world's systems would point at freed memory.
    for (NavMeshAgent* a : _agents) {
        a->_listIndex = -1;
        a->_crowdIndex = -1;
        a->_placed = false;
    }
}

// ---------------------------------------------------------------- the mesh

void Navigation::SetBuildSettings(const NavBuildSettings& settings) {
    _buildSettings = settings;
    _dirty = true;
}

void Navigation::SetCrowdSettings(const NavCrowdSettings& settings) {
    bool regrid = settings.capacity != _crowdSettings.capacity ||
                  settings.neighbourCellSize != _crowdSettings.neighbourCellSize;
    _crowdSettings = settings;
    _crowdSettings.capacity = std::clamp(settings.capacity, 1, kMostAgents);
    _crowdSettings.maxCapacity =
        std::clamp(settings.maxCapacity, _crowdSettings.capacity, kMostAgents);
    _crowdSettings.maxAgentRadius = std::max(0.01f, settings.maxAgentRadius);
    _crowdSettings.neighbourCellSize = std::max(0.1f, settings.neighbourCellSize);
    _impl->Forget();  // destinations are looked for within a range that may have changed
    if (regrid && _impl->mesh) {
        if (!InitCrowd()) {
            LogWarning("Navigation: out of memory for a crowd of " +
                       std::to_string(_crowdSettings.capacity));
        }
        return;
    }
    for (NavMeshAgent* a : _agents) {
        SendParams(*a);
    }
}

bool Navigation::Build() {
    std::vector<NavBox> walkable, blocking;
    _sourceStates.clear();
    _sourceEditsAtBuild = _sourceEdits;
    auto keep = [this](const Component& c, const glm::vec3& center, const glm::vec3& size) {
        const Transform& t = c.GetTransform();
        _sourceStates.push_back({&t, &center, &size, t.ChangeStamp(), center, size});
    };
    for (NavSurface* s : _surfaces) {
        walkable.push_back(s->WorldBox());
        keep(*s, s->Center(), s->Size());
    }
    for (NavObstacle* o : _obstacles) {
        blocking.push_back(o->WorldBox());
        keep(*o, o->Center(), o->Size());
    }
    _dirty = false;
    bool built = BuildFrom(_buildSettings, walkable, blocking);
    _builtFromSources = true;  // a failed build is retried only when a source changes
    return built;
}

bool Navigation::Build(const NavBuildSettings& settings, const std::vector<NavBox>& walkable,
                       const std::vector<NavBox>& obstacles) {
    _dirty = false;
    _builtFromSources = false;
    return BuildFrom(settings, walkable, obstacles);
}

bool Navigation::BuildFrom(const NavBuildSettings& settings, const std::vector<NavBox>& walkable,
                           const std::vector<NavBox>& obstacles) {
    auto t0 = std::chrono::steady_clock::now();
    Clear();
    _meshSettings = settings;
    ++_builds;
    NavMeshBuildResult built = BuildNavMeshData(settings, walkable, obstacles);
    if (!built.data.Data()) {
        LogWarning("Navigation: no nav mesh: " + built.error);
        return false;
    }

    Impl& im = *_impl;
    im.mesh = dtAllocNavMesh();
    if (!im.mesh ||
        dtStatusFailed(im.mesh->init(built.data.Data(), built.data.Size(), DT_TILE_FREE_DATA))) {
        LogWarning("Navigation: no nav mesh: Detour refused the tile");
        im.Reset();
        return false;
    }
    built.data.Release();  // the mesh frees it now
    im.query = dtAllocNavMeshQuery();
    if (!im.query || dtStatusFailed(im.query->init(im.mesh, kQueryNodes)) || !InitCrowd()) {
        LogWarning("Navigation: no nav mesh: out of memory for the query or the crowd");
        im.Reset();
        return false;
    }
    _polygons = built.polygons;
    _lastBuildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

bool Navigation::InitCrowd() {
    Impl& im = *_impl;
    for (NavMeshAgent* a : _agents) {
        UnplaceAgent(*a);
    }
    _refused = 0;
    // Room for every agent there is, as far as the crowd may grow.
    const int agents = static_cast<int>(std::min<size_t>(_agents.size(), kMostAgents));
    _crowdSettings.capacity =
        std::max(_crowdSettings.capacity, std::min(agents, _crowdSettings.maxCapacity));
    dtFreeCrowd(im.crowd);
    im.crowd = dtAllocCrowd();
    // Detour sizes its neighbour grid from the "maximum radius" (cells of three radii); larger
    // agents still work, the grid only decides which neighbours are found first.
    if (!im.crowd ||
        !im.crowd->init(_crowdSettings.capacity, _crowdSettings.neighbourCellSize / 3.f, im.mesh)) {
        dtFreeCrowd(im.crowd);
        im.crowd = nullptr;
        return false;
    }
    // Low, Medium and High sample fewer velocities than Detour's own setting (kept for Full).
    const unsigned char presets[3][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams p = *im.crowd->getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        im.crowd->setObstacleAvoidanceParams(i, &p);
    }
    _fullLogged = false;
    for (NavMeshAgent* a : _agents) {
        PlaceAgent(*a, a->GetTransform().Position());
        a->_written = a->GetTransform().Position();
        a->_writtenStamp = a->GetTransform().ChangeStamp();
    }
    return true;
}

bool Navigation::GrowCrowd() {
    const int now = _impl->crowd ? _impl->crowd->getAgentCount() : _crowdSettings.capacity;
    if (now >= _crowdSettings.maxCapacity) {
        return false;
    }
    const int wanted = std::max(2 * now, static_cast<int>(_agents.size()) + 16);
    _crowdSettings.capacity = std::min(wanted, _crowdSettings.maxCapacity);
    Log("Navigation: the crowd grows from " + std::to_string(now) + " to " +
        std::to_string(_crowdSettings.capacity) + " agents");
    if (!InitCrowd()) {
        LogWarning("Navigation: out of memory for a crowd of " +
                   std::to_string(_crowdSettings.capacity));
        return false;
    }
    return true;
}

void Navigation::Clear() {
    for (NavMeshAgent* a : _agents) {
        UnplaceAgent(*a);
    }
    _refused = 0;
    _impl->Reset();
    _polygons = 0;
    _builtFromSources = false;
}

bool Navigation::HasMesh() {
    EnsureMesh();
    return _impl->mesh != nullptr;
}

void Navigation::EnsureMesh() {
    if (!_dirty && !(_builtFromSources && SourcesMoved())) {
        return;
    }
    if (_surfaces.empty()) {
        _dirty = false;
        Clear();  // the scene has nothing walkable (a menu): no mesh, and nothing to say
        return;
    }
    Build();
}

bool Navigation::SourcesMoved() const {
    if (_sourceStates.size() != _surfaces.size() + _obstacles.size()) {
        return true;
    }
    if (_sourceEdits == _sourceEditsAtBuild) {
        for (const SourceState& s : _sourceStates) {
            if (s.stamp != s.transform->ChangeStamp()) {
                return true;
            }
        }
        return false;
    }
    for (const SourceState& s : _sourceStates) {
        if (s.stamp != s.transform->ChangeStamp() || *s.center != s.centerThen ||
            *s.size != s.sizeThen) {
            return true;
        }
    }
    return false;
}

void Navigation::AddSource(NavSurface* surface, NavObstacle* obstacle) {
    if (surface) {
        _surfaces.push_back(surface);
    }
    if (obstacle) {
        _obstacles.push_back(obstacle);
    }
    _dirty = true;
}

void Navigation::RemoveSource(NavSurface* surface, NavObstacle* obstacle) {
    if (surface) {
        std::erase(_surfaces, surface);
    }
    if (obstacle) {
        std::erase(_obstacles, obstacle);
    }
    _dirty = true;
}

void Navigation::OnSceneUnloaded() {
    Clear();
    _accumulator = 0.f;
    _dirty = !_surfaces.empty();  // pieces that survived the load come back in the next build
}

// ---------------------------------------------------------------- queries

std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& pos, float maxDistance) {
    EnsureMesh();
    if (maxDistance <= 0.f) {
        return std::nullopt;
    }
    glm::vec3 pt;
    if (!_impl->Nearest(pos, glm::vec3(maxDistance), pt) || glm::distance(pt, pos) > maxDistance) {
        return std::nullopt;
    }
    return pt;
}

bool Navigation::IsOnNavMesh(const glm::vec3& pos, float horizontalTolerance) {
    EnsureMesh();
    float tol = std::max(horizontalTolerance, 0.01f);
    glm::vec3 pt;
    if (!_impl->Nearest(pos, {tol, _meshSettings.agentHeight, tol}, pt)) {
        return false;
    }
    return Horizontal(pt, pos) <= tol;
}

std::optional<glm::vec3> Navigation::SampleDestination(const glm::vec3& pos) {
    EnsureMesh();
    glm::vec3 pt;
    if (!_impl->NearestDestination(pos, _crowdSettings.destinationRange, pt)) {
        return std::nullopt;
    }
    return pt;
}

std::vector<glm::vec3> Navigation::FindPath(const glm::vec3& from, const glm::vec3& to) {
    EnsureMesh();
    std::vector<glm::vec3> out;
    const Impl& im = *_impl;
    float r = _crowdSettings.placementRange;
    glm::vec3 ext(r, _meshSettings.agentHeight, r);
    glm::vec3 a, b;
    dtPolyRef ra = im.Nearest(from, ext, a);
    dtPolyRef rb = im.Nearest(to, ext, b);
    if (!ra || !rb || Horizontal(a, from) > r || Horizontal(b, to) > r) {
        return out;
    }
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    if (dtStatusFailed(im.query->findPath(ra, rb, F(a), F(b), &im.filter, polys.data(), &npolys,
                                          kMaxPathPolys)) ||
        npolys == 0) {
        return out;
    }
    glm::vec3 end = b;
    if (polys[npolys - 1] != rb) {
        // Partial: end at the reachable point nearest the goal.
        im.query->closestPointOnPoly(polys[npolys - 1], F(b), &end.x, nullptr);
    }
    std::vector<float> pts(kMaxCorners * 3);
    int npts = 0;
    im.query->findStraightPath(F(a), F(end), polys.data(), npolys, pts.data(), nullptr, nullptr,
                               &npts, kMaxCorners);
    for (int i = 0; i < npts; ++i) {
        out.push_back(V(&pts[static_cast<size_t>(i) * 3]));
    }
    return out;
}

std::optional<NavRaycastHit> Navigation::Raycast(const glm::vec3& from, const glm::vec3& to) {
    EnsureMesh();
    const Impl& im = *_impl;
    float r = _crowdSettings.placementRange;
    glm::vec3 a;
    dtPolyRef ra = im.Nearest(from, {r, _meshSettings.agentHeight, r}, a);
    if (!ra || Horizontal(a, from) > r) {
        return NavRaycastHit{from, glm::vec3(0.f), 0.f};  // starting off the mesh is blocked
    }
    float t = 0.f;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[64];
    int nvisited = 0;
    if (dtStatusFailed(
            im.query->raycast(ra, F(a), F(to), &im.filter, &t, normal, visited, &nvisited, 64))) {
        return std::nullopt;
    }
    if (t >= 1.f) {  // FLT_MAX when nothing was hit
        return std::nullopt;
    }
    NavRaycastHit hit;
    hit.position = a + (to - a) * t;
    hit.normal = V(normal);
    hit.distance = Horizontal(a, hit.position);
    return hit;
}

// ---------------------------------------------------------------- agents

namespace {

unsigned char UpdateFlags(const NavCrowdSettings& cs) {
    unsigned char f = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_SEPARATION;
    if (cs.avoidance != NavAvoidance::Off) {
        f |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    return f;
}

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float speedCap, const NavCrowdSettings& cs) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::clamp(a.Radius(), 0.01f, cs.maxAgentRadius);
    p.height = std::max(0.01f, a.Height());
    p.maxAcceleration = std::max(0.f, a.Acceleration());
    p.maxSpeed = std::max(0.f, std::min(a.Speed(), speedCap));
    p.collisionQueryRange = p.radius * std::max(2.f, cs.collisionQueryFactor);
    // How far ahead a corridor is straightened each update (one raycast); further is wasted on
    // a strip where the next corner is rarely far.
    p.pathOptimizationRange = std::max(10.f, p.radius * 20.f);
    p.separationWeight = 2.f;
    p.updateFlags = UpdateFlags(cs);
    if (cs.avoidance != NavAvoidance::Off) {
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(cs.avoidance) - 1);
    }
    return p;
}

}  // namespace

int Navigation::CrowdAgentCount() const {
    int n = 0;
    for (const NavMeshAgent* a : _agents) {
        n += a->_crowdIndex >= 0 ? 1 : 0;
    }
    return n;
}

int Navigation::CrowdCapacity() const {
    return _impl->crowd ? _impl->crowd->getAgentCount() : _crowdSettings.capacity;
}

void Navigation::AddAgent(NavMeshAgent& agent) {
    if (agent._listIndex >= 0) {
        return;
    }
    if (!_impl->query) {
        EnsureMesh();  // a mesh put off while no agent needed it is built now
    }
    agent._listIndex = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    Transform& t = agent.GetTransform();
    _agentTransforms.push_back(&t);
    if (_impl->query) {
        PlaceAgent(agent, t.Position());
    }
    agent._written = t.Position();
    agent._writtenStamp = t.ChangeStamp();
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
    if (agent._listIndex < 0) {
        return;
    }
    bool freedSlot = agent._crowdIndex >= 0;
    UnplaceAgent(agent);
    int i = agent._listIndex;
    _agents[static_cast<size_t>(i)] = _agents.back();
    _agents[static_cast<size_t>(i)]->_listIndex = i;
    _agents.pop_back();
    _agentTransforms[static_cast<size_t>(i)] = _agentTransforms.back();
    _agentTransforms.pop_back();
    agent._listIndex = -1;
    if (freedSlot && _refused > 0) {
        RetryRefused();
    }
}

void Navigation::PlaceAgent(NavMeshAgent& agent, const glm::vec3& pos) {
    UnplaceAgent(agent);
    Impl& im = *_impl;
    float r = _crowdSettings.placementRange;
    glm::vec3 pt;
    if (!im.Nearest(pos, {r, std::max(_meshSettings.agentHeight, agent._height), r}, pt) ||
        Horizontal(pt, pos) > r) {
        return;
    }
    agent._placed = true;
    agent._previous = agent._current = pt;
    agent._velocity = glm::vec3(0.f);
    if (!im.crowd) {
        return;
    }
    dtCrowdAgentParams p = ParamsOf(agent, agent._speedCap, _crowdSettings);
    int idx = im.crowd->addAgent(F(pt), &p);
    if (idx < 0 && GrowCrowd()) {
        return;  // the bigger crowd has placed everyone, this agent too
    }
    if (idx < 0) {
        ++_refused;
        if (!_fullLogged) {
            _fullLogged = true;
            LogWarning("Navigation: the crowd is full (" +
                       std::to_string(im.crowd->getAgentCount()) +
                       " agents); agents past that stand still");
        }
        return;
    }
    agent._crowdIndex = idx;
    SendTarget(agent);
}

void Navigation::UnplaceAgent(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0 && _impl->crowd) {
        _impl->crowd->removeAgent(agent._crowdIndex);
    } else if (agent._placed && _refused > 0) {
        --_refused;
    }
    agent._crowdIndex = -1;
    agent._placed = false;
    agent._velocity = glm::vec3(0.f);
}

void Navigation::RetryRefused() {
    for (NavMeshAgent* a : _agents) {
        if (a->_placed && a->_crowdIndex < 0) {
            PlaceAgent(*a, a->_current);
            return;
        }
    }
}

void Navigation::WarpAgent(NavMeshAgent& agent, const glm::vec3& pos) {
    EnsureMesh();
    PlaceAgent(agent, pos);
    Transform& t = agent.GetTransform();
    t.SetPosition(agent._placed ? agent._current : pos);
    agent._written = t.Position();
    agent._writtenStamp = t.ChangeStamp();
}

void Navigation::SendTarget(NavMeshAgent& agent) {
    dtCrowd* crowd = _impl->crowd;
    if (agent._crowdIndex < 0 || !crowd) {
        return;
    }
    const float zero[3] = {0, 0, 0};
    if (!agent._hasDestination || agent._stopped || agent._arrived) {
        crowd->requestMoveVelocity(agent._crowdIndex, zero);
        return;
    }
    glm::vec3 pt;
    dtPolyRef ref =
        _impl->NearestDestination(agent._destination, _crowdSettings.destinationRange, pt);
    if (!ref || !crowd->requestMoveTarget(agent._crowdIndex, ref, F(pt))) {
        crowd->requestMoveVelocity(agent._crowdIndex, zero);
    }
}

void Navigation::SendParams(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0 && _impl->crowd) {
        dtCrowdAgentParams p = ParamsOf(agent, agent._speedCap, _crowdSettings);
        _impl->crowd->updateAgentParameters(agent._crowdIndex, &p);
    }
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
    if (!agent._hasDestination) {
        return 0.f;
    }
    const dtCrowdAgent* ag = agent._crowdIndex >= 0 && _impl->crowd
                                 ? _impl->crowd->getAgent(agent._crowdIndex)
                                 : nullptr;
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) {
        glm::vec3 from = agent._placed ? agent._current : agent.GetTransform().Position();
        return glm::distance(from, agent._destination);
    }
    float sum = 0.f;
    glm::vec3 prev = V(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 c = V(&ag->cornerVerts[i * 3]);
        sum += glm::distance(prev, c);
        prev = c;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        sum += glm::distance(prev, agent._destination);
    }
    return sum;
}

// ---------------------------------------------------------------- the frame

void Navigation::DetectMoves() {
    const size_t n = _agents.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            PrefetchAgent(*_agents[i + kAhead]);
            PrefetchTransform(_agentTransforms[i + kAhead]);
        }
        NavMeshAgent& a = *_agents[i];
        Transform& t = *_agentTransforms[i];
        uint64_t stamp = t.ChangeStamp();
        if (stamp == a._writtenStamp) {
            continue;
        }
        glm::vec3 p = t.Position();
        bool moved = glm::distance(p, a._written) > 1e-3f || a._writtenStamp == 0;
        if (moved && (a._placed || _impl->query)) {
            WarpAgent(a, p);
        } else {
            // Turned, not moved (or nothing to be placed on): nothing to do but remember.
            a._written = p;
            a._writtenStamp = stamp;
        }
    }
}

void Navigation::Brake(NavMeshAgent& a) {
    // Detour only slows down within two radii of the goal, too late to stop from full speed; cap
    // the speed so that the agent can brake to a stop at its stopping distance.
    float cap = kInfinity;
    if (a._hasDestination && !a._stopped && !a._arrived) {
        float left = std::max(0.f, RemainingDistance(a) - a._stoppingDistance);
        float braking = std::sqrt(2.f * std::max(a._acceleration, 0.1f) * left);
        if (braking < a._speed) {
            cap = std::max(braking, kCreepSpeed);
        }
    }
    if (std::abs(std::min(cap, a._speed) - std::min(a._speedCap, a._speed)) > 0.01f) {
        a._speedCap = cap;
        SendParams(a);
    }
}

void Navigation::TrimWork(const NavMeshAgent& a, unsigned char allFlags) {
    dtCrowdAgent* ag = _impl->crowd->getEditableAgent(a._crowdIndex);
    unsigned char flags = allFlags;
    ++_crowdStats.updates;
    if (_crowdSettings.skipIdleWork && ag->state == DT_CROWDAGENT_STATE_WALKING) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            // Asked for a velocity of exactly zero: the update gives it a desired speed of zero,
            // scales its desired velocity (separation included) to zero, and avoidance with a zero
            // speed limit samples nothing but zero. Nothing the path checks do touches a
            // velocity request, so it is still one when avoidance would run.
            const float* v = ag->targetPos;
            if (v[0] == 0.f && v[1] == 0.f && v[2] == 0.f &&
                (flags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
                flags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
                ++_crowdStats.avoidanceSkipped;
            }
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                   ag->corridor.getPathCount() == 1 &&
                   ag->corridor.getFirstPoly() == ag->targetRef &&
                   _impl->query->isValidPolyRef(ag->targetRef, &_impl->filter)) {
            // Standing in the polygon of its target, on a mesh that has not changed: the path
            // checks leave the corridor alone (nothing to replan, too short to re-search), and a
            // straightening ray starts in the corridor's only polygon, so the corridor it would
            // splice back is the one there is.
            flags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
            ++_crowdStats.straighteningSkipped;
        }
    }
    ag->params.updateFlags = flags;
}

void Navigation::PrefetchAgent(const NavMeshAgent& a) {
    Prefetch(&a._speed);
    Prefetch(&a._writtenStamp);
    Prefetch(&a._heading);
}

void Navigation::StepCrowd(float dt) {
    dtCrowd* crowd = _impl->crowd;
    if (!crowd || dt <= 0.f) {
        return;
    }
    const unsigned char allFlags = UpdateFlags(_crowdSettings);
    const size_t n = _agents.size();
    // Components two strides ahead, Detour's records (found through them) one stride ahead.
    auto ahead = [&](size_t i) {
        if (i + 2 * kAhead < n) {
            PrefetchAgent(*_agents[i + 2 * kAhead]);
        }
        if (i + kAhead < n) {
            if (const int idx = _agents[i + kAhead]->_crowdIndex; idx >= 0) {
                const dtCrowdAgent* ag = crowd->getAgent(idx);
                Prefetch(ag);
                Prefetch(ag->npos);
                Prefetch(&ag->params);
                Prefetch(ag->cornerVerts);
                Prefetch(&ag->targetState);
            }
        }
    };
    for (size_t i = 0; i < n; ++i) {
        ahead(i);
        NavMeshAgent* a = _agents[i];
        a->_previous = a->_current;
        if (a->_crowdIndex >= 0) {
            Brake(*a);
            TrimWork(*a, allFlags);
        }
    }
    crowd->update(dt, nullptr);
    for (size_t i = 0; i < n; ++i) {
        ahead(i);
        NavMeshAgent* a = _agents[i];
        if (a->_crowdIndex < 0) {
            continue;
        }
        const dtCrowdAgent* ag = crowd->getAgent(a->_crowdIndex);
        a->_current = V(ag->npos);
        a->_velocity = V(ag->vel);
        if (!a->_hasDestination || a->_stopped) {
            continue;
        }
        if (!a->_arrived) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                RemainingDistance(*a) <= std::max(a->_stoppingDistance, kArrived)) {
                a->_arrived = true;
                SendTarget(*a);
            }
        } else if (glm::distance(a->_current, a->_destination) >
                   a->_stoppingDistance + a->_radius + 0.5f) {
            // Pushed well away from where it stood: walk back.
            a->_arrived = false;
            SendTarget(*a);
        }
    }
}

void Navigation::WriteObjects(float alpha, float frameDt) {
    const size_t n = _agents.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            PrefetchAgent(*_agents[i + kAhead]);
            PrefetchTransform(_agentTransforms[i + kAhead]);
        }
        NavMeshAgent* a = _agents[i];
        if (!a->_placed) {
            continue;
        }
        Transform& t = *_agentTransforms[i];
        glm::vec3 pos = a->_previous + (a->_current - a->_previous) * alpha;
        if (pos != a->_written) {
            t.SetPosition(pos);
        }
        const glm::vec3 v = a->_velocity;
        if (a->_updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
            // The velocity changes only at crowd updates and a finished turn gives back the
            // rotation it started from, so most frames repeat the last turn's inputs exactly.
            const glm::quat q = t.Rotation();
            const float maxTurn = glm::radians(a->_angularSpeed) * frameDt;
            const bool sameVelocity = SameBits(v, a->_turnVelocity);
            if (!sameVelocity || !SameBits(q, a->_turnFrom) || !SameBits(maxTurn, a->_turnLimit)) {
                if (!sameVelocity) {
                    a->_heading = std::atan2(v.x, v.z);
                    a->_turnVelocity = v;
                }
                const glm::vec3 f = q * glm::vec3(0, 0, 1);
                const float current = std::atan2(f.x, f.z);
                const float delta = WrapAngle(a->_heading - current);
                const float yaw = current + std::clamp(delta, -maxTurn, maxTurn);
                a->_turnFrom = q;
                a->_turnLimit = maxTurn;
                a->_turnTo = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
            }
            t.SetRotation(a->_turnTo);
        }
        a->_written = t.Position();
        a->_writtenStamp = t.ChangeStamp();
    }
}

void Navigation::UpdateCrowd(float dt) {
    EnsureMesh();
    DetectMoves();
    StepCrowd(dt);
    WriteObjects(1.f, dt);
}

void Navigation::OnFrame(float dt) {
    if (dt <= 0.f) {
        return;  // paused
    }
    // With no agent the mesh waits until an agent or a query needs it: a field laid out over a
    // few frames is voxelised once, not once for every frame's state of it.
    if (!_agents.empty()) {
        EnsureMesh();
    }
    DetectMoves();
    float step = _crowdSettings.updateInterval;
    if (step <= 0.f) {
        StepCrowd(dt);
        WriteObjects(1.f, dt);
        return;
    }
    _accumulator += dt;
    for (int i = 0; i < kMaxStepsPerFrame && _accumulator >= step; ++i) {
        StepCrowd(step);
        _accumulator -= step;
    }
    _accumulator = std::min(_accumulator, step);
    WriteObjects(_accumulator / step, dt);
}

}  // namespace engine

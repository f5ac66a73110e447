/*
 * Turns boxes into the bytes of one Detour tile and keeps recent tiles for reuse. BuildNavMeshData
 * makes a byte key of the inputs and looks it up in a process-wide cache; on a miss one thread
 * runs BuildWithRecast while others wanting the same key wait. That function feeds triangles
 * through Recast's stages, each reading the one before, and ends in a Detour-allocated block owned
 * by NavMeshData. One mutex guards both the cache and the list of builds under way, and is not
 * held during the build itself.
 */
#include "engine/navigation/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include <glm/geometric.hpp>

namespace engine {

// ---------------------------------------------------------------- data ownership

NavMeshData::~NavMeshData() {
    Reset(nullptr, 0);
}

NavMeshData::NavMeshData(NavMeshData&& other) noexcept : _data(other._data), _size(other._size) {
    other._data = nullptr;
    other._size = 0;
}

NavMeshData& NavMeshData::operator=(NavMeshData&& other) noexcept {
    // Moving onto itself must do nothing: Reset would keep the block, then clearing `other` would
    // lose the only pointer to it.
    if (this != &other) {
        Reset(other._data, other._size);
        other._data = nullptr;
        other._size = 0;
    }
    return *this;
}

// The caller owns the block afterwards, so call this only once something else frees it; Navigation
// does so after the mesh's init has succeeded.
unsigned char* NavMeshData::Release() {
    unsigned char* d = _data;
    _data = nullptr;
    _size = 0;
    return d;
}

void NavMeshData::Reset(unsigned char* data, int size) {
    // Passing the block already held keeps it and changes only the size. The block must come from
    // Detour's allocator, since dtFree gives it back.
    if (_data && _data != data) {
        dtFree(_data);
    }
    _data = data;
    _size = size;
}

// ---------------------------------------------------------------- geometry

void NavBoxCorners(const NavBox& box, glm::vec3 (&corners)[8]) {
    // The bits of the index pick the signs: bit 0 is x, bit 1 y, bit 2 z. Corner 5 (binary 101) is
    // +x, -y, +z. The quads in AddBox rely on this numbering.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                        (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                        (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
        corners[i] = box.center + box.rotation * local;
    }
}

namespace {

constexpr unsigned short kWalkFlag = 1;

// Flat arrays in the layout Recast takes: three floats per vertex, three vertex indices per
// triangle.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;

    int AddVertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    glm::vec3 Vertex(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
    // Recast reads a triangle's facing from its winding; make it face `outward`.
    void AddTriangle(int a, int b, int c, const glm::vec3& outward) {
        glm::vec3 n = glm::cross(Vertex(b) - Vertex(a), Vertex(c) - Vertex(a));
        if (glm::dot(n, outward) < 0.f) {
            std::swap(b, c);
        }
        tris.insert(tris.end(), {a, b, c});
    }
    // Splits along the diagonal q[0]-q[2], so the corners must be listed going round the quad, in
    // either direction.
    void AddQuad(const int (&q)[4], const glm::vec3& outward) {
        AddTriangle(q[0], q[1], q[2], outward);
        AddTriangle(q[0], q[2], q[3], outward);
    }
};

void AddBox(TriangleSoup& soup, const NavBox& box) {
    glm::vec3 c[8];
    NavBoxCorners(box, c);
    // The soup may already hold other boxes; base shifts this box's corner numbers 0 to 7 to where
    // they land.
    int base = static_cast<int>(soup.verts.size() / 3);
    for (const glm::vec3& v : c) {
        soup.AddVertex(v);
    }
    auto quad = [&](int a, int b, int d, int e, glm::vec3 localNormal) {
        const int q[4] = {base + a, base + b, base + d, base + e};
        // The normal turns with the box, so a side that a rotation brings to face upward can
        // become ground.
        soup.AddQuad(q, box.rotation * localNormal);
    };
    quad(2, 3, 7, 6, {0, 1, 0});
    if (box.halfExtents.y <= 1e-4f) {
        return;  // a plane: its top is all there is
    }
    quad(0, 1, 5, 4, {0, -1, 0});
    quad(1, 3, 7, 5, {1, 0, 0});
    quad(0, 2, 6, 4, {-1, 0, 0});
    quad(4, 5, 7, 6, {0, 0, 1});
    quad(0, 1, 3, 2, {0, 0, -1});
}

// The box's outline seen from above (convex, counter-clockwise in x-z).
std::vector<glm::vec3> Footprint(const NavBox& box) {
    glm::vec3 c[8];
    NavBoxCorners(box, c);
    std::vector<glm::vec3> pts(c, c + 8);
    std::sort(pts.begin(), pts.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return a.x != b.x ? a.x < b.x : a.z < b.z;
    });
    auto cross = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Monotone chain: the sorted points are walked forth for one side of the hull and back for the
    // other. Eight points need at most 16 entries.
    std::vector<glm::vec3> hull(16);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Dropping turns of zero also removes duplicates: the top and bottom corners of an upright
        // box coincide from above, so its 8 points leave 4.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // t keeps the way back from popping points of the first chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.f) {
            --k;
        }
        hull[k++] = pts[i - 1];
    }
    // The way back ends on the starting point, which is dropped here so that it isn't listed
    // twice.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// The top of the walkable box with the largest footprint.
float MainGroundHeight(const std::vector<NavBox>& walkable) {
    // Starting below zero lets a box with no area still set the height. Of equal areas the first
    // wins.
    float best = -1.f, height = 0.f;
    for (const NavBox& b : walkable) {
        // A quarter of the true area, which is enough for comparing: a 20 by 10 box counts as 50.
        float area = b.halfExtents.x * b.halfExtents.z;
        if (area > best) {
            glm::vec3 c[8];
            NavBoxCorners(b, c);
            best = area;
            height = c[0].y;
            for (const glm::vec3& v : c) {
                height = std::max(height, v.y);
            }
        }
    }
    return height;
}

// Recast reports failures through its context; keep the last error for the caller.
class BuildContext : public rcContext {
public:
    // Logging must be on, or rcContext never passes messages to doLog.
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
        }
    }
};

// Recast objects come from its own allocator, so each type needs its matching free function; the
// overload is picked by pointer type.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

}  // namespace

namespace {

// Returns either a tile or an error text with empty data. The smart pointers free the intermediate
// results on every early return.
NavMeshBuildResult BuildWithRecast(const NavBuildSettings& s, const std::vector<NavBox>& walkable,
                                   const std::vector<NavBox>& obstacles) {
    NavMeshBuildResult result;
    if (walkable.empty()) {
        result.error = "nothing walkable";
        return result;
    }
    // Both cell sizes are divisors below.
    if (s.cellSize <= 0.f || s.cellHeight <= 0.f || s.agentHeight <= 0.f) {
        result.error = "cell size, cell height and agent height must be positive";
        return result;
    }

    TriangleSoup soup;
    for (const NavBox& b : walkable) {
        AddBox(soup, b);
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid errs on the strict side. With
    // cells of 0.2, a radius of 0.5 becomes 3 cells and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.f, s.agentRadius) / cfg.cs));
    // Zero turns off the splitting of long edges.
    cfg.maxEdgeLen = static_cast<int>(std::max(0.f, s.edgeMaxLength) / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells, Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Given in cells: 6 with cells of 0.2 samples every 1.2 units. Below 0.9 the height sampling
    // is off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    const int nverts = static_cast<int>(soup.verts.size() / 3);
    const int ntris = static_cast<int>(soup.tris.size() / 3);
    rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Recast rounds the ground up to the next cell boundary, which would float agents up to a
    // cell above it. Align the cells so that the main ground (the widest surface) lies just
    // below a boundary: its mesh then sits on it.
    float reference = MainGroundHeight(walkable);
    // With ground at 0, lowest point -0.5 and cells 0.2 high, below is 3 + 1 = 4 and bmin becomes
    // -0.798. The ground then lies 3.99 cells up and rounds to 4, a height of 0.002. The extra
    // cell keeps bmin under the lowest geometry.
    float below = std::ceil((reference - cfg.bmin[1]) / cfg.ch) + 1.f;
    cfg.bmin[1] = reference - below * cfg.ch + 0.01f * cfg.ch;
    cfg.bmax[1] += s.agentHeight + cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // An extent under half a cell rounds to no cells at all.
    if (cfg.width <= 0 || cfg.height <= 0) {
        result.error = "walkable area is empty";
        return result;
    }

    BuildContext ctx;
    // Moves the result out, so a call to it must be returned at once.
    auto fail = [&](const char* step) {
        result.error = std::string(step) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
        return std::move(result);
    };

    // Rasterise the ground.
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("heightfield");
    }
    // Starts as not walkable; the marking below changes only triangles within the slope limit,
    // while steeper ones are still rasterised as solid.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts,
                            soup.tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), areas.data(),
                              ntris, *solid, cfg.walkableClimb)) {
        return fail("rasterise");
    }
    // This filter can make spans walkable, so it runs before the two that only take walkability
    // away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("compact heightfield");
    }
    solid.reset();

    // Cut the obstacles out before eroding, so that agents keep their radius from them too. Thin
    // pieces (fences) are widened to a cell so that they still cover cell centres.
    for (const NavBox& o : obstacles) {
        NavBox grown = o;
        grown.halfExtents.x = std::max(grown.halfExtents.x, cfg.cs * 0.5f);
        grown.halfExtents.z = std::max(grown.halfExtents.z, cfg.cs * 0.5f);
        std::vector<glm::vec3> outline = Footprint(grown);
        if (outline.size() < 3) {
            continue;
        }
        glm::vec3 c[8];
        // Heights come from the box as given, because widening a tilted one would change them too.
        NavBoxCorners(o, c);
        float hmin = c[0].y, hmax = c[0].y;
        for (const glm::vec3& v : c) {
            hmin = std::min(hmin, v.y);
            hmax = std::max(hmax, v.y);
        }
        std::vector<float> flat;
        for (const glm::vec3& v : outline) {
            flat.insert(flat.end(), {v.x, v.y, v.z});
        }
        // The range starts an agent height below the box, so ground without headroom is cut as
        // well. For an agent 2 high, a bottom at 1.5 cuts ground at 0, while a bottom at 3 leaves
        // it.
        rcMarkConvexPolyArea(&ctx, flat.data(), static_cast<int>(outline.size()),
                             hmin - s.agentHeight, hmax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return fail("erode");
    }

    // Watershed regions give the best polygons for a strip with holes in it.
    if (!rcBuildDistanceField(&ctx, *chf)) {
        return fail("distance field");
    }
    // Reads the distance field just built. The border is 0 because a single tile holds the whole
    // mesh and has no neighbours to match.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("regions");
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("contours");
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("polygon mesh");
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return fail("detail mesh");
    }
    // Kept until here because the detail mesh takes its heights from the compact field.
    chf.reset();
    contours.reset();

    // Every stage can succeed and still leave nothing: a strip 0.8 wide is eroded away entirely by
    // a radius of 0.5.
    if (pmesh->npolys == 0) {
        result.error = "no walkable polygon left";
        return result;
    }
    // Recast leaves flags at 0, which every query filter rejects.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params;
    // Whatever is not set below stays zero, such as off-mesh connections and the tile's
    // coordinates. The pointers set below borrow from pmesh and dmesh, which must outlive
    // dtCreateNavMeshData.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        result.error = "Detour tile data (too many vertices?)";
        return result;
    }
    result.data.Reset(data, size);
    result.polygons = pmesh->npolys;
    return result;
}

// Fields rebuilt from the same boxes (every battle of a balance run, every reload of a level)
// take the tile made the first time: the build is a pure function of its inputs, so the key is
// their bytes. A few fields are kept, the most recently used first; threads share them.
struct CachedTile {
    std::vector<unsigned char> key;
    std::vector<unsigned char> data;
    int polygons = 0;
};

// Enough for every field the battles of a balance run on all cores build at once.
constexpr size_t kCachedTiles = 32;

// Hold this while touching Cache() or InFlight(); BuildDone() waits on it too.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

// Fields being built now: a thread that wants one of them waits for it instead of building it
// again (the battles of one level, fought side by side, all ask for the same field at once).
std::vector<std::vector<unsigned char>>& InFlight() {
    static std::vector<std::vector<unsigned char>> keys;
    return keys;
}

std::condition_variable& BuildDone() {
    static std::condition_variable cv;
    return cv;
}

std::vector<CachedTile>& Cache() {
    static std::vector<CachedTile> tiles;
    return tiles;
}

// Atomic because it is incremented without the mutex.
std::atomic<uint64_t>& RecastBuilds() {
    static std::atomic<uint64_t> n{0};
    return n;
}

template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

std::vector<unsigned char> BuildKey(const NavBuildSettings& s, const std::vector<NavBox>& walkable,
                                    const std::vector<NavBox>& obstacles) {
    std::vector<unsigned char> key;
    Append(key, s);
    for (const std::vector<NavBox>* boxes : {&walkable, &obstacles}) {
        // The count marks where each list ends, so a box moved from walkable to obstacles gives a
        // different key. Order counts as well: the same boxes listed differently are built anew.
        Append(key, boxes->size());
        for (const NavBox& b : *boxes) {
            Append(key, b.center);
            Append(key, b.halfExtents);
            Append(key, b.rotation);
        }
    }
    return key;
}

}  // namespace

NavMeshBuildResult BuildNavMeshData(const NavBuildSettings& s, const std::vector<NavBox>& walkable,
                                    const std::vector<NavBox>& obstacles) {
    std::vector<unsigned char> key = BuildKey(s, walkable, obstacles);
    // Each caller gets its own Detour-allocated copy, since the mesh it goes to will free it.
    const auto copyOf = [](const CachedTile& tile) {
        NavMeshBuildResult result;
        auto* data =
            static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.data.size()), DT_ALLOC_PERM));
        if (data) {
            std::memcpy(data, tile.data.data(), tile.data.size());
            result.data.Reset(data, static_cast<int>(tile.data.size()));
            result.polygons = tile.polygons;
        } else {
            result.error = "out of memory for the tile";
        }
        return result;
    };
    {
        std::unique_lock lock(CacheMutex());
        for (;;) {
            auto& tiles = Cache();
            for (size_t i = 0; i < tiles.size(); ++i) {
                if (tiles[i].key == key) {
                    // Moves the hit to the front and shifts those before it back by one: A B C
                    // with a hit on C becomes C A B.
                    std::rotate(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(i),
                                tiles.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                    // Copied under the lock, as another thread could otherwise evict the tile
                    // meanwhile.
                    return copyOf(tiles.front());
                }
            }
            auto& building = InFlight();
            if (std::find(building.begin(), building.end(), key) == building.end()) {
                // Lookup and claim happen under one lock, so two threads can't both claim a key.
                building.push_back(key);
                break;
            }
            // Waiting releases the mutex; after waking, the search starts over. If the build
            // failed there is no tile, and the first waiter to look claims the key and tries
            // itself.
            BuildDone().wait(lock);
        }
    }
    // However the build ends, the key leaves the in-flight list and the waiters wake.
    struct Landed {
        // Refers to the caller's key, which must stay unchanged until the destructor has found it
        // in the list; hence the tile takes a copy.
        const std::vector<unsigned char>& key;
        ~Landed() {
            std::lock_guard lock(CacheMutex());
            auto& building = InFlight();
            building.erase(std::find(building.begin(), building.end(), key));
            // Waiters for different keys share the condition, so all are woken and each checks for
            // its own.
            BuildDone().notify_all();
        }
    };
    NavMeshBuildResult built;
    {
        const Landed landed{key};
        // Runs without the mutex, so different fields can be built side by side.
        built = BuildWithRecast(s, walkable, obstacles);
        ++RecastBuilds();
        // Failures are not cached; asking again builds again and reports the error afresh.
        if (built.data.Data()) {
            // Cached before the waiters wake, so they find it.
            CachedTile tile;
            tile.key = key;
            tile.data.assign(built.data.Data(), built.data.Data() + built.data.Size());
            tile.polygons = built.polygons;
            // Released at the end of this block, before Landed's destructor locks the same
            // non-recursive mutex.
            std::lock_guard lock(CacheMutex());
            auto& tiles = Cache();
            tiles.insert(tiles.begin(), std::move(tile));
            // The last tile is the one unused for longest.
            if (tiles.size() > kCachedTiles) {
                tiles.pop_back();
            }
        }
    }
    return built;
}

// Counts each finished run of BuildWithRecast, including those that ended in an error.
uint64_t NavMeshRecastBuilds() {
    return RecastBuilds().load();
}

}  // namespace engine

#pragma once
// Internal to Navigation: turns walkable and blocking boxes into the data of one Detour nav mesh
// tile, with Recast. The data is Detour-allocated and meant to be handed to a dtNavMesh that frees
// it; a NavMeshData that still holds it frees it itself.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/Navigation.h"

namespace engine {

class NavMeshData {
public:
    NavMeshData() = default;
    ~NavMeshData();
    NavMeshData(NavMeshData&& other) noexcept;
    NavMeshData& operator=(NavMeshData&& other) noexcept;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    unsigned char* Data() const { return _data; }
    int Size() const { return _size; }
    // Gives up ownership (to the nav mesh).
    unsigned char* Release();
    void Reset(unsigned char* data, int size);

private:
    unsigned char* _data = nullptr;
    int _size = 0;
};

struct NavMeshBuildResult {
    NavMeshData data;  // empty on failure
    int polygons = 0;
    std::string error;  // why it failed
};

// The same settings and boxes give the same tile: a field built before (in any thread) is copied
// from a small cache instead of voxelised again.
NavMeshBuildResult BuildNavMeshData(const NavBuildSettings& settings,
                                    const std::vector<NavBox>& walkable,
                                    const std::vector<NavBox>& obstacles);
// How many tiles were voxelised so far in this process (cache hits not counted).
uint64_t NavMeshRecastBuilds();

// The eight corners of a box.
void NavBoxCorners(const NavBox& box, glm::vec3 (&corners)[8]);

}  // namespace engine

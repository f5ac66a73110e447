#pragma once
// The renderer's procedural meshes, built on the CPU once: the engine's unit shapes (each fitting
// the cube from -0.5 to 0.5; Plane the unit square on y = 0 facing up, Quad the unit square on
// z = 0 facing -z). Counter-clockwise triangles seen from outside, in the engine's axes; normals of
// unit length pointing out. Stick figures need none: their pieces are quads ray-cast in the
// fragment shader (GlShaders.cpp).
//
// Low poly on purpose: under software GL the vertex stage is the cost, so the shapes have few
// rings.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    size_t TriangleCount() const { return indices.size() / 3; }
};

enum class MeshShape {
    Box,
    Sphere,
    Cylinder,
    Capsule,
    Cone,
    Plane,
    Quad,
};

// `detail` 0 is the full mesh; 1 and 2 are coarser versions of the round shapes (fewer sides and
// rings; the others do not change) for things a few dozen and a few pixels across on screen.
constexpr int kMeshDetails = 3;
MeshData BuildMesh(MeshShape shape, int detail = 0);

}  // namespace platform

#pragma once
// The renderer's procedural meshes, built on the CPU once: the engine's unit shapes (each fitting
// the cube from -0.5 to 0.5; Plane the unit square on y = 0 facing up, Quad the unit square on
// z = 0 facing -z) and the low-poly pieces stick figures are made of. Counter-clockwise triangles
// seen from outside, in the engine's axes; normals of unit length pointing out.
//
// Low poly on purpose: under software GL the vertex stage is the cost (400 figures of ten parts
// each), so the figure pieces have few sides and the shapes few rings.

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
    Bone,  // a limb: radius 1 around the y axis from y = 0 to y = 1, its ends tapered shut
    Ball,  // a coarse sphere of radius 1 for heads and joints
};

MeshData BuildMesh(MeshShape shape);

}  // namespace platform

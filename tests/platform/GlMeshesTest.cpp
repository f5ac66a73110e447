/*
 * Builds the mesh shapes in memory and checks their triangles as plain data. One table of shapes,
 * detail levels and expected bounds drives the tests for winding, bounds and closed surfaces,
 * while the triangle counts are compared over a separate list of round shapes. The tests build
 * their meshes afresh and share only the constant table, so their order does not matter.
 */
#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/GlMeshes.h"

using platform::BuildMesh;
using platform::MeshData;
using platform::MeshShape;

namespace {

// A row that leaves out detail gets 0, the finest level for the round shapes. The closed flag
// selects the solids for the edge test; the flat shapes have a border with no neighbour and would
// fail it.
struct ShapeCase {
    MeshShape shape;
    const char* name;
    bool closed;
    glm::vec3 min, max;  // the bounds it must fill
    float slack;         // how far inside them a coarse polygon may stay
    int detail = 0;
};

// A flat shape has equal min and max on one axis, which pins its vertices to that plane. The names
// carry the detail number so that a failure trace tells the rows of one shape apart.
const ShapeCase kShapes[] = {
    {MeshShape::Box, "Box", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f},
    {MeshShape::Sphere, "Sphere", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f},
    {MeshShape::Cylinder, "Cylinder", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f},
    {MeshShape::Capsule, "Capsule", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f},
    {MeshShape::Cone, "Cone", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f},
    {MeshShape::Plane, "Plane", false, {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, 1e-4f},
    {MeshShape::Quad, "Quad", false, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, 1e-4f},
    // The coarser versions for small things on screen: still closed, outward and filling.
    {MeshShape::Sphere, "Sphere 1", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 1},
    {MeshShape::Cylinder, "Cylinder 1", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 1},
    {MeshShape::Capsule, "Capsule 1", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 1},
    {MeshShape::Cone, "Cone 1", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 1},
    {MeshShape::Sphere, "Sphere 2", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 2},
    {MeshShape::Cylinder, "Cylinder 2", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 2},
    {MeshShape::Capsule, "Capsule 2", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 2},
    {MeshShape::Cone, "Cone 2", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 2},
    {MeshShape::Box, "Box 2", true, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-4f, 2},
};

// Positions rounded so that seam and cap vertices at one place compare equal.
std::tuple<long, long, long> Key(const glm::vec3& p) {
    // Works in steps of 0.0001, so 0.5 becomes 5000 and rounding noise far below a step normally
    // disappears. Distinct corners of a mesh must lie further apart than a step, or they would be
    // merged.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(GlMeshes, FacesWindOutwardAlongTheirNormals) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const MeshData m = BuildMesh(c.shape, c.detail);
        ASSERT_GT(m.TriangleCount(), 0u);
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& d = m.vertices[m.indices[t + 2]];
            // For a counter-clockwise triangle this product points at the viewer, and its length
            // is twice the area, so a length near zero means that corners coincide or lie on one
            // line.
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
            // Comparing with the sum of the three normals judges the triangle by their average
            // direction, since on a curved surface no single corner normal need match the face.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.f) << "triangle " << t / 3;
        }
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        }
    }
}

TEST(GlMeshes, ShapesFillTheirBounds) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const MeshData m = BuildMesh(c.shape, c.detail);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // The first two checks keep the mesh from reaching past its bounds, the last two make it
        // touch them: the box's lowest x must lie between -0.5001 and -0.4999.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(lo[axis], c.min[axis] - 1e-4f) << "axis " << axis;
            EXPECT_LE(hi[axis], c.max[axis] + 1e-4f) << "axis " << axis;
            EXPECT_LE(lo[axis], c.min[axis] + c.slack) << "axis " << axis;
            EXPECT_GE(hi[axis], c.max[axis] - c.slack) << "axis " << axis;
        }
    }
    EXPECT_EQ(BuildMesh(MeshShape::Plane).vertices[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(BuildMesh(MeshShape::Quad).vertices[0].normal, glm::vec3(0, 0, -1));
}

// A higher detail number means a coarser mesh, and the count must fall strictly at both steps, so
// two levels with equal counts fail.
TEST(GlMeshes, EachDetailOfARoundShapeHasFewerTriangles) {
    for (MeshShape shape :
         {MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Capsule, MeshShape::Cone}) {
        SCOPED_TRACE(static_cast<int>(shape));
        EXPECT_LT(BuildMesh(shape, 1).TriangleCount(), BuildMesh(shape, 0).TriangleCount());
        EXPECT_LT(BuildMesh(shape, 2).TriangleCount(), BuildMesh(shape, 1).TriangleCount());
    }
}

TEST(GlMeshes, SolidsAreClosed) {
    for (const ShapeCase& c : kShapes) {
        if (!c.closed) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const MeshData m = BuildMesh(c.shape, c.detail);
        // Every edge of a closed surface is walked once each way.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                // Edges are keyed by position rather than by vertex index, because a seam or the
                // rim of a cap has several vertices at one place with different normals.
                const auto from = Key(m.vertices[m.indices[t + e]].position);
                const auto to = Key(m.vertices[m.indices[t + (e + 1) % 3]].position);
                // The direction is kept: a triangle a, b, c adds ab, bc and ca, and its neighbour
                // across ab must add ba.
                ++edges[{from, to}];
            }
        }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            // A missing way back means a hole, and a count above one means that overlapping or
            // wrongly wound triangles walk the edge the same way. Removing one triangle from a
            // closed mesh would leave three open edges.
            if (count != 1 || back == edges.end() || back->second != 1) {
                ++open;
            }
        }
        EXPECT_EQ(open, 0);
    }
}

}  // namespace

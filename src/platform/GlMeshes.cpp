#include "platform/GlMeshes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform {

namespace {

constexpr float kTau = glm::two_pi<float>();

void Triangle(MeshData& m, int a, int b, int c) {
    m.indices.push_back(static_cast<uint16_t>(a));
    m.indices.push_back(static_cast<uint16_t>(b));
    m.indices.push_back(static_cast<uint16_t>(c));
}

int Vertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<int>(m.vertices.size()) - 1;
}

// A flat quad with corners in counter-clockwise order seen from the side the normal points to.
void Face(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const int i = Vertex(m, a, n);
    Vertex(m, b, n);
    Vertex(m, c, n);
    Vertex(m, d, n);
    Triangle(m, i, i + 1, i + 2);
    Triangle(m, i, i + 2, i + 3);
}

// A ring of `segments` points at height y; point k at angle k/segments of a turn, starting at +x
// and going toward -z so that the faces wind outward.
glm::vec3 RingDir(int k, int segments) {
    const float a = kTau * static_cast<float>(k) / static_cast<float>(segments);
    return {std::cos(a), 0.f, -std::sin(a)};
}

// A surface of revolution about y from a profile of (radius, y, normal radius, normal y) points,
// bottom first; smooth along each ring.
struct ProfilePoint {
    float radius;
    float y;
    float nr;
    float ny;
};
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // A ring is `segments` vertices with no seam copy (there are no texture coordinates to
    // split), and a pole a single vertex: each vertex the software vertex stage skips counts.
    std::vector<int> first;
    for (const ProfilePoint& p : profile) {
        first.push_back(static_cast<int>(m.vertices.size()));
        if (p.radius <= 0.f) {
            Vertex(m, {0.f, p.y, 0.f}, {0.f, p.ny, 0.f});
            continue;
        }
        for (int k = 0; k < segments; ++k) {
            const glm::vec3 d = RingDir(k, segments);
            Vertex(m, {d.x * p.radius, p.y, d.z * p.radius}, {d.x * p.nr, p.ny, d.z * p.nr});
        }
    }
    const auto at = [&](size_t row, int k) {
        return profile[row].radius <= 0.f ? first[row] : first[row] + k % segments;
    };
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int k = 0; k < segments; ++k) {
            const int a = at(r, k);
            const int b = at(r, k + 1);
            const int c = at(r + 1, k);
            const int d = at(r + 1, k + 1);
            if (profile[r].radius > 0.f) {
                Triangle(m, a, b, d);
            }
            if (profile[r + 1].radius > 0.f) {
                Triangle(m, a, d, c);
            }
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(MeshData& m, float radius, float y, float facing, int segments) {
    const glm::vec3 n{0.f, facing, 0.f};
    const int centre = Vertex(m, {0.f, y, 0.f}, n);
    for (int k = 0; k < segments; ++k) {
        const glm::vec3 d = RingDir(k, segments);
        Vertex(m, {d.x * radius, y, d.z * radius}, n);
    }
    for (int k = 0; k < segments; ++k) {
        const int a = centre + 1 + k;
        const int b = centre + 1 + (k + 1) % segments;
        if (facing > 0.f) {
            Triangle(m, centre, a, b);
        } else {
            Triangle(m, centre, b, a);
        }
    }
}

std::vector<ProfilePoint> SphereProfile(float radius, float centreY, int rings, float fromAngle,
                                        float toAngle) {
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // Angle from the bottom pole.
        const float t =
            fromAngle + (toAngle - fromAngle) * static_cast<float>(r) / static_cast<float>(rings);
        const float nr = std::sin(t);
        const float ny = -std::cos(t);
        profile.push_back({radius * nr, centreY + radius * ny, nr, ny});
    }
    // Poles have no radius; their normals stay straight.
    return profile;
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    Face(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    Face(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    Face(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    Face(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    Face(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    Face(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildMesh(MeshShape shape, int detail) {
    MeshData m;
    // Sides around and rings from pole to pole of the round shapes, by detail.
    const int sides = detail <= 0 ? 12 : detail == 1 ? 8 : 4;
    const int rings = detail <= 0 ? 8 : detail == 1 ? 6 : 2;
    const int capRings = detail <= 0 ? 3 : detail == 1 ? 2 : 1;
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Sphere:
            Revolve(m, SphereProfile(0.5f, 0.f, rings, 0.f, glm::pi<float>()), sides);
            return m;
        case MeshShape::Cylinder:
            Revolve(m, {{0.5f, -0.5f, 1.f, 0.f}, {0.5f, 0.5f, 1.f, 0.f}}, sides);
            Disc(m, 0.5f, 0.5f, 1.f, sides);
            Disc(m, 0.5f, -0.5f, -1.f, sides);
            return m;
        case MeshShape::Capsule: {
            // Hemispheres of radius 0.5 on a body that fills the rest of the unit height: the
            // renderer stretches it by its size, as a capsule collider of height = size.y would be.
            auto profile = SphereProfile(0.25f, -0.25f, capRings, 0.f, glm::half_pi<float>());
            auto top =
                SphereProfile(0.25f, 0.25f, capRings, glm::half_pi<float>(), glm::pi<float>());
            profile.insert(profile.end(), top.begin(), top.end());
            for (ProfilePoint& p : profile) {
                p.radius *= 2.f;
            }
            Revolve(m, profile, sides);
            return m;
        }
        case MeshShape::Cone: {
            // Base radius 0.5 at y = -0.5, apex at y = 0.5; the side normal leans up by the slope.
            const float slope = 0.5f;  // radius over height
            const float len = std::sqrt(1.f + slope * slope);
            const float nr = 1.f / len;
            const float ny = slope / len;
            Revolve(m, {{0.5f, -0.5f, nr, ny}, {0.f, 0.5f, nr, ny}}, sides);
            Disc(m, 0.5f, -0.5f, -1.f, sides);
            return m;
        }
        case MeshShape::Plane:
            Face(m, {-0.5f, 0.f, -0.5f}, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f},
                 {0, 1, 0});
            return m;
        case MeshShape::Quad:
            Face(m, {-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f},
                 {0, 0, -1});
            return m;
    }
    return m;
}

}  // namespace platform

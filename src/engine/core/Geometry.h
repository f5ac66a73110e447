/*
 * Plain value types for rays, ray hits and screen rectangles, with the few calculations that need
 * only their own fields.
 */
#pragma once
// Small shared geometric types.

#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;
class Collider;

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    // The distance is in world units only while direction keeps its unit length.
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Object* object = nullptr;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Screen rectangle in pixels, origin bottom-left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside: with x 0 and width 10, both 0 and 10 pass.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace engine

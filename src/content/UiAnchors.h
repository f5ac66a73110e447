#pragma once
// Anchor points of a UI rect on the screen, shared by every scene's layout: (0, 0) is the bottom
// left corner, (1, 1) the top right.

#include <glm/vec2.hpp>

namespace content {

inline constexpr glm::vec2 kTopLeft{0.f, 1.f};
inline constexpr glm::vec2 kTopCenter{0.5f, 1.f};
inline constexpr glm::vec2 kTopRight{1.f, 1.f};
inline constexpr glm::vec2 kMiddleLeft{0.f, 0.5f};
inline constexpr glm::vec2 kCenter{0.5f, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0.f, 0.f};
inline constexpr glm::vec2 kBottomCenter{0.5f, 0.f};
inline constexpr glm::vec2 kBottomRight{1.f, 0.f};

}  // namespace content

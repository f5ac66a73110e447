#pragma once
// The castle battle's field, written down once. Same axes as the formation field: the strip runs
// along world x, the player's base at low x and the opponent's at high x; depth is z, the bases'
// gates on the middle of the pavement band; y is up.
//
//   x: -700 [player keep -650, gate wall -638] ... battle ... [gate wall -492, keep -480] -430
//
// The scenery, both bases and their markers are templates instantiated at the origin, so these
// are world positions. The camera (at its rig's local offset from the pan root) pans between the
// two bounds, higher and farther back than in the formation battle: a 16:9 view spans about 230
// along x, so the first view holds the player's base and most of the field.

#include <glm/vec3.hpp>

namespace content::castlefield {

// The walkable ground (the nav mesh's surface).
inline constexpr float kWalkMinX = -700.f;
inline constexpr float kWalkMaxX = -430.f;
inline constexpr float kWalkMinZ = -30.f;
inline constexpr float kWalkMaxZ = 50.f;

// Where each base stands: the keep's x; the wall line with the gate lies kWallOffset towards the
// field.
inline constexpr float kPlayerBaseX = -650.f;
inline constexpr float kEnemyBaseX = -480.f;
inline constexpr float kBaseZ = 12.5f;
inline constexpr float kWallOffset = 12.f;
// Units come out this far in front of the gate.
inline constexpr float kGateOut = 5.f;

// Suggested centres of each side's gold deposits, between the base and the middle.
inline constexpr glm::vec3 kPlayerGold{-610.f, 0.f, 8.f};
inline constexpr glm::vec3 kEnemyGold{-520.f, 0.f, 8.f};
// The middle of the field.
inline constexpr float kMiddleX = 0.5f * (kPlayerBaseX + kEnemyBaseX);

// Camera pan bounds (the camera's world x) and the pan root's start.
inline constexpr float kCameraMinX = -600.f;
inline constexpr float kCameraMaxX = -530.f;
inline constexpr glm::vec3 kPanRoot{-487.f, 56.f, -40.f};

// Base pieces sit on their own physics layer: solid for projectiles, debris and rays, but never
// paired with the unit triggers or the ground.
inline constexpr int kCastleLayer = 12;

}  // namespace content::castlefield

#pragma once
// The formation battle's field, written down once. The strip runs along world x, the player's
// side at low x; depth is z with the pavement band at 1.8 < z < 23.3; y is up.
//
//   x: -950 ............ -668 [player grid] -616 .. -560 [enemy front] -500 | -480 [rear] .. -100
//
// The level armies are instantiated at the origin, so their spawn points sit at these world x
// values. Enemy points at x <= -500 may spawn every kind; the rear points beyond it spawn only the
// larger kinds (the catalogue's small spiders and plain zombies never come from there). The wave
// groups land 70 (or 110) to either side of the camera, whose pan stays inside the camera bounds,
// so every wave lands on the ground. The camera sits at its rig's local offset (CameraAspect)
// from the pan root.

#include <glm/vec3.hpp>

namespace content::field {

// The ground strip (also the nav mesh's surface).
inline constexpr float kGroundMinX = -950.f;
inline constexpr float kGroundMaxX = -100.f;
inline constexpr float kGroundMinZ = -30.f;
inline constexpr float kGroundMaxZ = 50.f;

// The pavement band the armies line up in.
inline constexpr float kPavementMinZ = 1.8f;
inline constexpr float kPavementMaxZ = 23.3f;

// The formation grid's centre: 14 × 14 markers 4 apart span x -668..-616 and z -16..36.
inline constexpr glm::vec3 kGridCenter{-640.f, 0.f, 12.f};

// Where the level armies stand (world x; the templates are placed at the origin).
inline constexpr float kEnemyFrontX = -560.f;
inline constexpr float kEnemyFilterX = -500.f;
inline constexpr float kEnemyRearX = -480.f;

// The enemy's house, behind the strip past the opponent's rear.
inline constexpr float kEnemyHouseX = -455.f;

// The pan root; the camera hangs below it at CameraAspect's local offset (about x -112, y -2,
// z -42). From there the first view holds every grid marker on the left of the screen, clear of
// the unit panel on the right, at 16:9 and at 4:3 alike.
inline constexpr glm::vec3 kPanRoot{-500.f, 44.f, -24.f};
// The battle view: the pan root's y and z once BATTLE is pressed (the camera 68 units from the
// ground at z 6, looking down at the rig's pitch, so the grid's nearest row still stands on screen
// and the pavement band is in the middle), the view's x between the front lines, and the narrower
// field of view that makes a front-row figure read.
inline constexpr glm::vec3 kBattlePanRoot{-500.f, 43.8f, -6.5f};
inline constexpr float kBattleViewX = -600.f;
inline constexpr float kBattleFieldOfView = 26.f;
// The grid's markers with their borders (the formation view keeps all of it on screen).
inline constexpr glm::vec3 kGridMin{-670.f, 0.f, -18.f};
inline constexpr glm::vec3 kGridMax{-614.f, 0.f, 38.f};
// The bounds of the camera's world x while panning.
inline constexpr float kCameraMinX = -760.f;
inline constexpr float kCameraMaxX = -300.f;

}  // namespace content::field

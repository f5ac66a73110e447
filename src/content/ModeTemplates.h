#pragma once
// Templates of the player's special modes, registered by RegisterModeTemplates():
//   "Game/PlayerRocket"     the rocket launcher's rocket: flies straight at 110 per second with a
//                           smoke trail, bursts on the first opponent or the ground
//                           ("Game/Explosion") and takes 60 lives from every opponent within 8
//   "Game/AirstrikeShell"   an airstrike shell: falls straight at 75 per second and bursts the same
//                           way, 60 lives within 9
//   "Game/HealingBuff"      the healing burst: a ring the size of its reach and rising sparkles
//   "Game/HealingBuffSmall" the mark on each healed unit: a small shower of green sparkles
// Both projectiles live 1.5 s, long enough to cross the whole view.

#include <string_view>

namespace content {

inline constexpr std::string_view kPlayerRocketTemplate = "Game/PlayerRocket";
inline constexpr std::string_view kAirstrikeShellTemplate = "Game/AirstrikeShell";
inline constexpr std::string_view kHealingBuffTemplate = "Game/HealingBuff";
inline constexpr std::string_view kHealingBuffSmallTemplate = "Game/HealingBuffSmall";

inline constexpr float kRocketSpeed = 110.f;
inline constexpr float kRocketSplashRadius = 8.f;
inline constexpr float kShellSpeed = 75.f;
inline constexpr float kShellSplashRadius = 9.f;
inline constexpr float kModeSplashDamage = 60.f;

void RegisterModeTemplates();

}  // namespace content

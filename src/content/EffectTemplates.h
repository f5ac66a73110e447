#pragma once
// Effect templates: what units, projectiles and explosives leave on the field. Registered by
// RegisterEffectTemplates() (once at start-up; registering again replaces them):
//   "Game/BloodRedDarker"   a dying unit's blood burst
//   "Game/HealthBars"       the segmented health bar a player or army unit carries (10 segments of
//                           10 lives, HealthBarsVisuals + HealthLookAt, 2.6 above the unit's root)
//   "Game/GrenadeExplosive" a thrown grenade (Grenade, a bouncing 1 kg sphere)
//   "Game/Explosion"        the blast of everything that explodes: a flash, fire, thrown debris,
//                           smoke and the explosion sound (self-destruct, the units' rockets, the
//                           player's rockets and airstrike shells)
//   "Game/Explosion3"       the same blast, bigger, for grenades
//   "Game/EnergyBall"       a homing ball (EnergyBall with a trail that fades when it ends) that
//                           whooshes off with the magic attack sound
//   "Game/HitSparks", "Game/HitDust", "Game/HitLaser", "Game/HitFlame", "Game/HitBlood"
//                           projectile hit effects (Arrow::_hitFx, `_hitFxUnit`)
//   "Game/BulletHit"        a bullet striking the ground: sparks and a puff of dust
//   "Game/ArrowStuck"       an arrow standing where it landed, with a little dust; it stays 4 s
//   "Game/MuzzleFlash", "Game/LaserFlash"
//                           muzzle flashes, built inactive: archer switches them on for each
//                           shot and each goes out by itself 0.1 s later (DeactivateAfterTime),
//                           so the next shot lights it anew; the unit templates hang the shot's
//                           sound (PlayRifleSound, PlayLazerRifleSound) on that lighting
// Every effect but the health bar, the grenade and the muzzle flashes removes itself after a few
// seconds.

#include <string_view>

namespace game {

inline constexpr std::string_view kBloodTemplate = "Game/BloodRedDarker";
inline constexpr std::string_view kHealthBarsTemplate = "Game/HealthBars";
inline constexpr std::string_view kGrenadeTemplate = "Game/GrenadeExplosive";
inline constexpr std::string_view kExplosionTemplate = "Game/Explosion";
inline constexpr std::string_view kGrenadeExplosionTemplate = "Game/Explosion3";
inline constexpr std::string_view kEnergyBallTemplate = "Game/EnergyBall";
inline constexpr std::string_view kHitSparksTemplate = "Game/HitSparks";
inline constexpr std::string_view kHitDustTemplate = "Game/HitDust";
inline constexpr std::string_view kHitLaserTemplate = "Game/HitLaser";
inline constexpr std::string_view kHitFlameTemplate = "Game/HitFlame";
inline constexpr std::string_view kHitBloodTemplate = "Game/HitBlood";
inline constexpr std::string_view kBulletHitTemplate = "Game/BulletHit";
inline constexpr std::string_view kArrowStuckTemplate = "Game/ArrowStuck";
inline constexpr std::string_view kMuzzleFlashTemplate = "Game/MuzzleFlash";
inline constexpr std::string_view kLaserFlashTemplate = "Game/LaserFlash";

// Segments of the health bar and the lives each stands for.
inline constexpr int kHealthBarSegments = 10;

void RegisterEffectTemplates();

}  // namespace game

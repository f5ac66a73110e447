#pragma once
// Unit templates: "Units/" + kind for every kind in the unit data file (the 129 catalogue kinds and
// the skeleton that wizards raise), and the projectiles ranged units launch ("Projectiles/…").
//
// A unit is one root object (Character, NavMeshAgent, a trigger capsule on the unit layer, and the
// weapon and ability components its data asks for) with children: "Figure" (clip player, stick
// figure, optional animator), "Health"/"Healthbar", "selected object", "dust", and for ranged units
// the arrow spawner, grenade point and muzzle flash. The spawner names, tags and sides the unit.

#include <string>
#include <string_view>

namespace engine {
struct SpriteFigure;
}

namespace game {

struct UnitData;
struct UnitDataSet;
enum class ProjectileKind;

// Template path of a projectile kind; empty for ProjectileKind::None.
std::string ProjectileTemplatePath(ProjectileKind kind);
// The ragdoll left by units whose data says death "ragdoll".
inline constexpr std::string_view kUnitRagdollTemplate = "Game/Ragdoll";

// Registers the clips, every unit template and the projectiles from the data (the process-wide
// data file when none is given).
void RegisterUnitTemplates();
void RegisterUnitTemplates(const UnitDataSet& data);

// A kind's portrait: its figure and look as the template draws it, in the player's colour with
// the kind's touch, caught mid-attack so its weapon shows.
engine::SpriteFigure UnitPortrait(const UnitData& unit);

}  // namespace game

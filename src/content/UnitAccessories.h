#pragma once
// What a unit template carries besides its body and weapon, by its entry in the unit data:
//   - a few body shapes of its kind picked at random (SetRandomSkinnedMesh on the figure; its
//     ragdoll takes the same one);
//   - a melee weapon picked from the entry's `weapons` (AddRandomMeleeWeaponTemplates with the
//     "Weapons/<name>" templates, each a BloodyMesh that bloodies from the second attack clip);
//   - the gun it shows while it shoots;
//   - spinning blades on the kinds with spikes (SpikesRotateOnAttack with their whirr, their metal
//     picked by SetRandomMaterial);
//   - a tail (EnemyTailMain and one EnemyTail per segment);
//   - a shield with a random emblem that bloodies (RandomSprite);
//   - the clips' "OnShoot" relay: a ranged unit launches its shot at the frame its firing clip
//     says (ShootArrowAnimationEvent).
// Ragdolls are registered per kind ("Ragdolls/<kind>") at the kind's drawn size and body.

#include <string>

namespace engine {
class Object;
class StickFigureRenderer;
}  // namespace engine

namespace game {

class Character;
struct UnitData;

// How much larger figures are drawn than their bodies (the battle camera stands far back).
inline constexpr float kUnitLookScale = 2.f;

void AddUnitAccessories(engine::Object& root, const UnitData& u, engine::Object& figureObj,
                        engine::StickFigureRenderer& figure, Character& c);

// The shape name the renderer knows a unit's figure by.
std::string FigureShapeName(const UnitData& u);

// "Ragdolls/<kind>".
std::string UnitRagdollTemplatePath(const UnitData& u);

// The weapon templates ("Weapons/<name>") and every kind's ragdoll.
void RegisterAccessoryTemplates(const struct UnitDataSet& data);

}  // namespace game

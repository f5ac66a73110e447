/*
 * Equips the unit once, at start: picks a template path, instantiates it and fits the result to
 * this transform. An empty list or a failed instantiation leaves the unit without an added weapon.
 */
#include "units/AddRandomMeleeWeaponTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

void AddRandomMeleeWeaponTemplates::OnStart() {
    if (_templates.empty()) {
        return;
    }
    const std::string& path = _templates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_templates.size())))];
    engine::Object* weapon = GetWorld().Instantiate(path, GetTransform().Position());
    if (!weapon) {
        return;
    }
    engine::Transform& t = weapon->GetTransform();
    // Parenting comes first because the local scale and rotation set below are relative to the
    // parent.
    t.SetParent(&GetTransform(), true);
    t.SetLocalScale(t.LocalScale() * _scaleMultiplier);
    t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace game

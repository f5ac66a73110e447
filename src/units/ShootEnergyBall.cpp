/*
 * Spawns a ball at its own position whenever kInterval has passed, and marks it as an enemy's if
 * the firing unit is tagged so.
 */
#include "units/ShootEnergyBall.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "units/Character.h"
#include "units/EnergyBall.h"

namespace game {

void ShootEnergyBall::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    if (_timer <= kInterval) {
        return;
    }
    // Resetting before the spawn makes a failed one wait a full interval too; time beyond
    // kInterval is dropped.
    _timer = 0.f;
    engine::Object* ball = GetWorld().Instantiate("Game/" + _name, GetTransform().Position());
    if (!ball) {
        return;
    }
    // Without an owner set, the unit is the emitter's root object.
    Character* owner = _character.Get();
    engine::Object& unit = owner ? owner->GetObject() : GetTransform().Root()->GetObject();
    if (unit.CompareTag("Enemy")) {
        if (EnergyBall* e = ball->GetComponent<EnergyBall>()) {
            e->SetIsEnemy();
        }
    }
}

}  // namespace game

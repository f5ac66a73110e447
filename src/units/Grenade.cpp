#include "units/Grenade.h"

#include <glm/geometric.hpp>

#include "audio/GameSounds.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "units/BasePiece.h"
#include "units/Character.h"

namespace game {

float Grenade::DamageMultiplier(size_t playerTroops, size_t playerTargets) {
    float m = 1.f;
    if (playerTroops <= 5 && playerTargets > playerTroops) {
        m *= 2.f;
    }
    if (playerTroops <= 9 && playerTargets > 2 * playerTroops) {
        m *= 2.f;
    }
    if (playerTroops <= 2) {
        m *= 2.f;
    }
    return m;
}

void Grenade::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    if (_timer > kFuse) {
        Explode();
    }
}

void Grenade::Explode() {
    engine::World& world = GetWorld();
    const glm::vec3 pos = GetTransform().Position();
    world.Instantiate("Game/Explosion3", pos);

    const GameModel::ObjectList& victims = IsArmy     ? GameModel::ArmyTargets
                                           : IsZombie ? GameModel::ZombieTargets
                                                      : GameModel::PlayerTargets;
    // The list may change under us (a victim's death is only registered in its own update, but be
    // safe against anything else): walk a copy.
    const GameModel::ObjectList snapshot = victims;
    // The small-army boost helps a player who is losing; the opponent's grenades, which hurt the
    // player's side, never get it.
    const float multiplier = IsZombie ? 1.f
                                      : DamageMultiplier(GameModel::PlayerTroops.size(),
                                                         GameModel::PlayerTargets.size());
    for (const auto& entry : snapshot) {
        engine::Object* unit = entry.Get();
        if (!unit || glm::distance(unit->GetTransform().Position(), pos) >= kBlastRadius) {
            continue;
        }
        if (Character* c = unit->GetComponent<Character>()) {
            c->GrenadeDamage(engine::Random::Value() * kMaxBaseDamage * multiplier);
        }
    }
    // Base pieces take the blast's mean damage (no draw, so battles without bases replay alike).
    BasePiece::Blast(pos, kBlastRadius, 0.5f * kMaxBaseDamage * multiplier, IsZombie || IsArmy,
                     !IsZombie);
    world.Destroy(GetObject());
}

void Grenade::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlayGrenadeBounce();
    }
}

}  // namespace game

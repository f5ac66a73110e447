/*
 * Flies a ball at a target chosen once at the start, then either damages it or fades out. OnUpdate
 * checks for a lost target or an expired lifetime first, then moves and tests for a hit in the
 * same frame. Both endings destroy the ball's object, so nothing may use the ball afterwards.
 */
#include "units/EnergyBall.h"

#include <glm/geometric.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "model/GameModel.h"
#include "model/UnitTypes.h"
#include "units/Character.h"
#include "units/DestroyAfterTime.h"

namespace game {

void EnergyBall::OnStart() {
    PickTarget();
}

// The opponent rule of a unit: the nearest entry wins, but a choice within 2 of us is kept.
void EnergyBall::PickTarget() {
    const GameModel::ObjectList& list =
        _isEnemy ? GameModel::ZombieTargets : GameModel::PlayerTargets;
    const glm::vec3 pos = GetTransform().Position();
    float best = engine::kInfinity;
    for (const auto& entry : list) {
        engine::Object* unit = entry.Get();
        if (!unit) {
            continue;
        }
        const float d = glm::distance(unit->GetTransform().Position(), pos);
        if (d < best) {
            best = d;
            engine::Object* current = currentTarget.Get();
            // For entries at distances 9, 1.5 and 1, the first is taken and then replaced by the
            // second; the third is nearer, but the choice at 1.5 is within 2 and stays.
            if (!current || glm::distance(current->GetTransform().Position(), pos) > 2.f) {
                currentTarget = entry;
            }
        }
    }
}

void EnergyBall::OnUpdate() {
    _timer += GetWorld().DeltaTime();
    engine::Object* target = currentTarget.Get();
    if (!target || _timer > kLifetime) {
        EndGracefully();
        return;
    }
    const glm::vec3 aim = target->GetTransform().Position() + glm::vec3(0.f, kAimHeight, 0.f);
    const glm::vec3 pos = GetTransform().Position();
    const glm::vec3 delta = aim - pos;
    const float dist = glm::length(delta);
    const float step = kSpeed * GetWorld().DeltaTime();
    // The last step lands exactly on the aim point, which prevents overshooting and also avoids
    // dividing by a zero distance. At 0.02 s a step is 0.2, so from a distance of 5 the ball
    // covers 0.04 of the way.
    GetTransform().SetPosition(dist <= step ? aim : pos + delta * (step / dist));
    if (glm::distance(GetTransform().Position(), aim) < kHitDistance) {
        Hit(*target);
    }
}

void EnergyBall::Hit(engine::Object& target) {
    if (Character* c = target.GetComponent<Character>()) {
        if (c->UnitType != UnitTypes::Skeleton) {
            c->lives -= static_cast<float>(engine::Random::Range(7, 15));
            if (c->UnitType == UnitTypes::Bot || c->UnitType == UnitTypes::BotAlien) {
                // A second, separate draw, so these two types lose 14 to 28 lives in total.
                c->lives -= static_cast<float>(engine::Random::Range(7, 15));
            }
        }
    }
    GetWorld().Destroy(GetObject());
}

// The trails stay behind and fade, so the ball does not blink out.
void EnergyBall::EndGracefully() {
    // The trails are gathered first because detaching them changes the hierarchy that the loop
    // walks.
    std::vector<engine::ParticleEffect*> trails;
    for (engine::Transform* child : GetTransform().Children()) {
        for (engine::ParticleEffect* fx :
             child->GetObject().GetComponentsInChildren<engine::ParticleEffect>(true)) {
            trails.push_back(fx);
        }
    }
    for (engine::ParticleEffect* fx : trails) {
        fx->SetEmission(false);
        // Once detached, a trail is no longer destroyed along with the ball, so it gets its own
        // timer, with the default of 5 s.
        fx->GetObject().AddComponent<DestroyAfterTime>();
        fx->GetTransform().SetParent(nullptr, true);
    }
    GetWorld().Destroy(GetObject());
}

}  // namespace game

/*
 * Shows a unit's lives on its bars, heals it, takes grenade damage and carries out its death. The
 * bars are found or created first, and later changes to `lives` are pushed into the visuals.
 * Grenade damage does not kill here: it lowers `lives` and may mark how the unit went down, and
 * Death reads that mark when it is called. Death then works in a fixed order: footsteps off, blood
 * and splat sound, registry, ragdoll, and last the removal of the unit.
 */
#include "units/CharacterHealth.h"

#include <algorithm>

#include "audio/GameSounds.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiControls.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "units/Character.h"
#include "units/CharacterHelpers.h"
#include "units/DestroyAfterTime.h"
#include "units/HealthBarsVisuals.h"
#include "units/RagdollController.h"
#include "units/SetRandomMaterial.h"
#include "units/SetRandomSkinnedMesh.h"
#include "units/UnitColors.h"

namespace game {

void CharacterHealth::FindHealthBar() {
    if (engine::Transform* h = Self().GetTransform().Find("Health")) {
        health = &h->GetObject();
        if (engine::Transform* bar = h->Find("Healthbar")) {
            healthbar = &bar->GetObject();
            if (auto* slider = bar->GetObject().GetComponent<engine::UiSlider>()) {
                // The slider's full mark is whatever `lives` holds at this call, so the lives must
                // be set before it.
                slider->SetMaxValue(lives);
            }
        }
        h->GetObject().SetActive(false);
    }
}

void CharacterHealth::CreateHealthBars() {
    Character& me = Self();
    engine::Transform& t = me.GetTransform();
    if (engine::Object* bars = GameFactory::CreateSceneObject("Game/HealthBars", t.Position())) {
        bars->GetTransform().SetLocalScale(glm::vec3(1.f));
        // Parented before placing, because PlaceAndColourBars sets a local position, which is a
        // height over this unit only once the bars are its child.
        bars->GetTransform().SetParent(&t, true);
        _healthBarsVisuals = bars->GetComponent<HealthBarsVisuals>();
        if (HealthBarsVisuals* v = _healthBarsVisuals.Get()) {
            v->SetHealth(lives);
            PlaceAndColourBars(*bars, *v);
        }
        // Hidden until the unit first runs, unless it is running already.
        bars->SetActive(me._action == &Character::ActionRunningToOpponent);
    }
}

// Over the head of the drawn figure, in a light shade of the unit's own colour on a plate of a
// dark one.
void CharacterHealth::PlaceAndColourBars(engine::Object& bars, HealthBarsVisuals& v) {
    constexpr float kHeadPerScale = 1.85f;
    constexpr float kAboveHead = 0.6f;
    const Character& me = Self();
    const engine::StickFigureRenderer* figure =
        me._renderers.empty() ? nullptr : me._renderers.front().Get();
    const float scale = figure ? figure->Scale() : 2.f;
    // Without a figure the scale counts as 2, which puts the bars 1.85 * 2 + 0.6 = 4.3 above the
    // unit's origin.
    bars.GetTransform().SetLocalPosition({0.f, kHeadPerScale * scale + kAboveHead, 0.f});
    const glm::vec3 body = figure ? glm::vec3(figure->BodyColor()) : glm::vec3(0.2f, 0.4f, 0.9f);
    // The bar goes 30% of the way to white and the plate keeps a quarter of the colour: the
    // fallback blue (0.2, 0.4, 0.9) gives (0.44, 0.58, 0.93) on (0.05, 0.1, 0.225).
    v.SetColours(engine::Color(glm::mix(body, glm::vec3(1.f), 0.3f), 1.f),
                 engine::Color(body * 0.25f, 1.f));
}

void CharacterHealth::UpdateHealthBar() {
    if (lives == startLives) {
        return;
    }
    if (HealthBarsVisuals* v = _healthBarsVisuals.Get()) {
        v->SetHealth(lives);
    }
}

void CharacterHealth::RestoreHealth() {
    float lo = std::min(lives, startLives);
    float hi = std::max(lives, startLives);
    // The gain is a random draw between the current and the starting lives, plus 10, capped at the
    // start. With 30 of 100 left the draw lies between 30 and 100, so the unit ends between 70 and
    // 100.
    lives = std::min(lives + engine::Random::Range(lo, hi) + 10.f, startLives);
    UpdateHealthBar();
}

void CharacterHealth::GrenadeDamage(float amount) {
    lives -= amount;
    if (HealthBarsVisuals* v = _healthBarsVisuals.Get()) {
        v->SetHealth(lives);
    }
    if (lives < 1.f) {
        // Only a marker for Death, which throws the ragdoll when it is set; a grenade that leaves
        // 1 or more lives does not set it.
        _grenadeDeath = true;
    }
}

namespace {

// The ragdoll wears the unit's colours, mesh and material. Its UnitColors takes the unit's side
// and kind tint, so it keeps following the side's colour; a third-side unit has none (its colour
// is its own), and neither then has its ragdoll.
void DressRagdoll(const Character& unit, engine::Object& ragdoll) {
    if (!unit._renderers.empty() && unit._renderers.front()) {
        const engine::Color body = unit._renderers.front()->BodyColor();
        for (auto* r : ragdoll.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            r->MaterialInstance().color = body;
        }
    }
    if (auto* theirs = ragdoll.GetComponent<UnitColors>()) {
        if (const auto* mine = unit.GetObject().GetComponent<UnitColors>()) {
            theirs->IsEnemy = unit._isEnemy;
            theirs->_kindColor = mine->_kindColor;
            theirs->_kindTint = mine->_kindTint;
        } else {
            KeepThirdArmyColours(ragdoll);
        }
    }
    if (SetRandomSkinnedMesh* mine = unit._setRandomSkinnedMesh.Get()) {
        if (auto* theirs = ragdoll.GetComponentInChildren<SetRandomSkinnedMesh>(true)) {
            // Only the index is handed over, so the ragdoll's meshes must be listed in the same
            // order as the unit's for the two to match; the material below works the same way.
            theirs->SetSkinnedMesh(mine->Index);
        }
    }
    if (SetRandomMaterial* mine = unit._setRandomMaterials.Get()) {
        if (auto* theirs = ragdoll.GetComponentInChildren<SetRandomMaterial>(true)) {
            theirs->SetMaterial(mine->Index);
        }
    }
}

}  // namespace

void CharacterHealth::Death() {
    if (_dead) {
        return;
    }
    // Set before anything else, so that a callback or registry below that leads back here returns
    // at once and the death is not counted twice.
    _dead = true;
    Character& me = Self();
    engine::Object& self = me.GetObject();
    engine::Transform& t = self.GetTransform();
    engine::World& world = me.GetWorld();
    const glm::vec3 position = t.Position();

    helpers::SoundStop(me._walkAudioSource);

    glm::vec3 bloodPoint = position + glm::vec3(0.f, 2.f, 0.f);
    if (!_bloodPoints.empty()) {
        const auto& pick = _bloodPoints[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(_bloodPoints.size())))];
        if (engine::Object* p = pick.Get()) {
            // An emptied reference keeps the default point, 2 above the unit's position.
            bloodPoint = p->GetTransform().Position();
        }
    }
    if (_useBlood) {
        if (_bloodTemplate.empty()) {
            GameFactory::CreateSceneObject("Game/BloodRedDarker", bloodPoint);
        } else {
            GameFactory::CreateSceneObject(_bloodTemplate, bloodPoint, t.Rotation());
        }
    }
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlaySplatSounds(position);
    }

    engine::Ref<engine::Object> troop(self);
    // The army flag is tested first: a unit with both flags set is registered as army and does not
    // fire EnemyKilled.
    if (me._isArmy) {
        GameModel::RegisterArmyTroopDeath(troop);
    } else if (me._isEnemy) {
        if (Character::EnemyKilled) {
            Character::EnemyKilled();
        }
        GameModel::RegisterZombieTroopDeath(troop);
    } else {
        GameModel::RegisterPlayerTroopDeath(troop);
    }

    if (!_ragdollTemplate.empty()) {
        float y = position.y;
        if (engine::ClipPlayer* clips = me._animation.Get()) {
            // ApplyPavementHeight moves the clip player's transform, not the unit's, so the
            // ragdoll takes its height from there to appear where the figure stood.
            y = clips->GetTransform().Position().y;
        }
        engine::Object* ragdoll = GameFactory::CreateSceneObject(
            _ragdollTemplate, glm::vec3(position.x, y, position.z), t.Rotation());
        if (ragdoll) {
            if (_grenadeDeath) {
                if (auto* push = ragdoll->GetComponent<RagdollController>()) {
                    push->AddExplosiveForce();
                }
            }
            DressRagdoll(me, *ragdoll);
        }
    }

    if (DEATH.empty()) {
        world.Destroy(self);
        return;
    }
    // With a death clip the object outlives this call, so its agent is stopped and removed before
    // the clip starts, and a DestroyAfterTime is added to the object.
    me.StopAgent();
    if (engine::NavMeshAgent* a = me.agent.Get()) {
        world.Destroy(*a);
    }
    if (engine::ClipPlayer* clips = me._animation.Get()) {
        clips->Play(DEATH);
    }
    self.AddComponent<DestroyAfterTime>().TimerMax = 1.f;
    me.DestroySelf();
}

}  // namespace game

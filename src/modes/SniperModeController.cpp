#include "modes/SniperModeController.h"

#include <algorithm>

#include "audio/GameSounds.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "model/GameModel.h"
#include "model/PhysicsLayers.h"
#include "units/Character.h"

namespace game {

namespace {

constexpr const char* kBodyHitFx = "Game/HitBlood";
constexpr const char* kGroundHitFx = "Game/HitDust";

bool Holds(const GameModel::ObjectList& list, const engine::Object& o) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<engine::Object>& e) { return e.Get() == &o; });
}

}  // namespace

void SniperModeController::Fire() {
    _lastKill.Reset();
    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) {
        return;
    }
    const glm::ivec2 screen = world.ScreenSize();
    const engine::Ray ray = camera->ScreenPointToRay(0.5f * glm::vec2(screen));
    // Units are found by their figures as drawn (the aim boxes of their templates), not by their
    // bodies, which are half that size: the player aims at what is on screen.
    const uint32_t mask =
        (engine::Physics::DefaultRaycastMask() | (1u << PhysicsLayers::kAimLayer)) &
        ~(1u << PhysicsLayers::kUnitLayer);
    for (const engine::RaycastHit& hit :
         world.GetSystem<engine::Physics>().RaycastAll(ray, kRange, mask)) {
        if (hit.object->CompareTag("Battle ground")) {
            world.Instantiate(kGroundHitFx, hit.point);
            return;
        }
        if (hit.object->Layer() != PhysicsLayers::kAimLayer) {
            continue;
        }
        const engine::Transform* unit = hit.object->GetTransform().Parent();
        if (!unit) {
            continue;
        }
        engine::Object& o = unit->GetObject();
        const bool opponent = Holds(GameModel::PlayerTargets, o);
        if (!opponent && !Holds(GameModel::PlayerTroops, o)) {
            continue;
        }
        world.Instantiate(kBodyHitFx, hit.point);
        if (opponent) {
            if (Character* c = o.GetComponent<Character>()) {
                c->Death();
                _lastKill = &o;
            }
        }
        return;
    }
}

void SniperModeController::PlayLaunchSound() {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        s->PlaySniperRifleSound();
    }
}

void SniperModeController::PlayDryFireSound() {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        s->PlayDryFireSound();
    }
}

void SniperModeController::PlayReloadSound() {
    if (GameSounds* s = GameSounds::Instance.Get()) {
        s->PlayReload();
    }
}

}  // namespace game

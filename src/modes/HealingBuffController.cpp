#include "modes/HealingBuffController.h"

#include <glm/geometric.hpp>

#include "battle/GameUI.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiSystem.h"
#include "model/GameModel.h"
#include "units/Character.h"

namespace game {

namespace {

// The burst and the marks lie flat on the field.
const glm::vec3 kFlat{-90.f, 0.f, 0.f};

void SetGlow(bool on) {
    if (GameUI* ui = GameUI::Instance.Get()) {
        if (engine::Object* glow = ui->HealthBarGlow.Get()) {
            glow->SetActive(on);
        }
    }
}

engine::Object* CreateFlat(engine::World& world, const char* path, glm::vec3 at) {
    at.y = HealingBuffController::kBurstHeight;
    engine::Object* o = world.Instantiate(path, at);
    if (o) {
        o->GetTransform().SetEulerAngles(kFlat);
    }
    return o;
}

}  // namespace

bool HealingBuffController::OutsideCorner(glm::vec2 point, glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    return !(point.x / w > 0.7f && point.y / h > 0.8f);
}

void HealingBuffController::OnStart() {
    SetGlow(true);
}

void HealingBuffController::OnUpdate() {
    engine::World& world = GetWorld();
    const float dt = world.DeltaTime();
    if (_chargeProgress < 1.f) {
        _chargeProgress += dt * kChargeRate;
        if (_chargeProgress > kReady) {
            SetGlow(true);
        }
    }
    if (GameUI* ui = GameUI::Instance.Get()) {
        if (engine::UiSlider* meter = ui->HealthSlider.Get()) {
            meter->SetValueWithoutNotify(_chargeProgress);
        }
    }
    const engine::Input& input = world.GetInput();
    _lastPressTime += dt;
    if (input.PrimaryPressedThisFrame()) {
        _lastPressTime = 0.f;
    }
    const glm::vec2 pointer = input.PointerPosition();
    if (input.PrimaryReleasedThisFrame() && _lastPressTime < kTapSeconds &&
        OutsideCorner(pointer, world.ScreenSize()) && _chargeProgress > kReady &&
        !world.GetSystem<engine::UiSystem>().IsOverUi(pointer)) {
        ReleaseBurst(pointer);
    }
}

void HealingBuffController::ReleaseBurst(glm::vec2 pointer) {
    _lastPressTime = 0.f;
    _chargeProgress = 0.f;
    SetGlow(false);

    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) {
        return;
    }
    const auto hit =
        world.GetSystem<engine::Physics>().Raycast(camera->ScreenPointToRay(pointer), kRayLength);
    if (!hit) {
        return;
    }
    engine::Object* burst = CreateFlat(world, kBurstTemplate, hit->point);
    glm::vec3 center = hit->point;
    center.y = kBurstHeight;
    if (burst) {
        center = burst->GetTransform().Position();
    }
    // RestoreHealth never adds or removes troops; a copy keeps the walk safe all the same.
    const GameModel::ObjectList troops = GameModel::PlayerTroops;
    for (const auto& entry : troops) {
        engine::Object* unit = entry.Get();
        if (!unit || glm::distance(center, unit->GetTransform().Position()) >= kRadius) {
            continue;
        }
        if (Character* c = unit->GetComponent<Character>()) {
            c->RestoreHealth();
        }
        CreateFlat(world, kMarkTemplate, unit->GetTransform().Position());
    }
}

}  // namespace game

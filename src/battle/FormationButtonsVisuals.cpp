/*
 * Builds the grid of markers shortly after the start and keeps references to them, so that they
 * can be switched on again together. The indices given to each marker are also its offset in steps
 * of `buttonSpacing`.
 */
#include "battle/FormationButtonsVisuals.h"

#include "battle/FormationButton.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"
#include "production/CharacterManager.h"

namespace game {

void FormationButtonsVisuals::OnStart() {
    // Called by name, so "LateInit" must stay listed in DescribeMethods.
    Invoke("LateInit", kLateInitDelay);
}

void FormationButtonsVisuals::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void FormationButtonsVisuals::LateInit() {
    Instance = this;
    Buttons.clear();
    // With 14 the indices run from -7 to 6, so at spacing 4 the markers stand from -28 to +24
    // around the grid's position.
    const int hx = _buttonsX / 2;
    const int hz = _buttonsZ / 2;
    for (int x = -hx; x < hx; ++x) {
        for (int z = -hz; z < hz; ++z) {
            CreateButton(x, z);
        }
    }
}

void FormationButtonsVisuals::CreateButton(int x, int z) {
    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 at{p.x + static_cast<float>(x * buttonSpacing), p.y,
                       p.z + static_cast<float>(z * buttonSpacing)};
    engine::Object* marker = GameFactory::CreateSceneObject(kMarkerTemplate, at);
    if (!marker) {
        return;
    }
    if (auto* button = marker->GetComponent<FormationButton>()) {
        button->Init(x, z);
    }
    Buttons.emplace_back(marker);
    marker->GetTransform().SetParent(&GetTransform());
}

void FormationButtonsVisuals::RestartButtons() {
    for (const auto& b : Buttons) {
        // A marker destroyed since the build leaves an empty reference and is passed over.
        if (engine::Object* marker = b.Get()) {
            marker->SetActive(true);
        }
    }
}

void FormationButtonsVisuals::HideButtons() {
    // Switches off the parent alone; the markers keep their own active state.
    GetObject().SetActive(false);
}

void FormationButtonsVisuals::OnPressButton(engine::Transform& buttonPosition) {
    if (CharacterManager* manager = _characterManager.Get()) {
        manager->SpawnCharacter(buttonPosition);
    }
}

void FormationButtonsVisuals::DescribeMethods(engine::MethodTable<FormationButtonsVisuals> m) {
    m.Add("LateInit", &FormationButtonsVisuals::LateInit);
    m.Add("RestartButtons", &FormationButtonsVisuals::RestartButtons);
    m.Add("HideButtons", &FormationButtonsVisuals::HideButtons);
}

}  // namespace game

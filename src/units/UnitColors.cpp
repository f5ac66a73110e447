/*
 * Chooses a colour from the scene's table by side and paints it on the unit's figures and meshes,
 * while blades get a ready-made sprite with the same index. Refresh does the painting and is
 * reached in two ways: through the listener list, which holds the component only while it is
 * enabled, and through the delayed call from OnStart, made by the name that DescribeMethods
 * registers.
 */
#include "units/UnitColors.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/core/WorldState.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"
#include "units/MaterialsSettings.h"

namespace game {

namespace {
constexpr float kRefreshDelay = 0.01f;
}

std::vector<GameEvent>& ColorSelectedListeners() {
    return engine::PerWorld<UnitColors, std::vector<GameEvent>>();
}

void SetEnemyColours(engine::Object& unit) {
    if (auto* colours = unit.GetComponent<UnitColors>()) {
        colours->IsEnemy = true;
    }
}

void KeepThirdArmyColours(engine::Object& unit) {
    if (auto* colours = unit.GetComponent<UnitColors>()) {
        unit.GetWorld().Destroy(*colours);
    }
}

void UnitColors::OnEnable() {
    ColorSelectedListeners().push_back(GameEvent::Bind(*this, &UnitColors::Refresh));
}

void UnitColors::OnDisable() {
    auto& list = ColorSelectedListeners();
    // A second Bind with the same object and method serves as the search key, so it must match the
    // one in OnEnable.
    if (auto it = std::find(list.begin(), list.end(), GameEvent::Bind(*this, &UnitColors::Refresh));
        it != list.end()) {
        list.erase(it);
    }
}

void UnitColors::OnStart() {
    Invoke("Refresh", kRefreshDelay);
}

bool UnitColors::SideColour(engine::Color& out) const {
    const MaterialsSettings* settings = MaterialsSettings::Instance.Get();
    if (!settings) {
        return false;
    }
    const int c = IsEnemy ? GameModel::EnemyUnitColor : GameModel::PlayerColor();
    // On failure `out` is left untouched.
    if (c < 0 || c >= settings->ColorCount()) {
        return false;
    }
    const engine::Color side = settings->Materials[static_cast<size_t>(c)];
    // Only red, green and blue are mixed; alpha stays the side's. A side channel of 1.0 and a kind
    // channel of 0.5 with a tint of 0.2 give 0.9.
    out = engine::Color(glm::mix(glm::vec3(side), glm::vec3(_kindColor), _kindTint), side.a);
    return true;
}

void UnitColors::Refresh() {
    engine::Color colour;
    if (!SideColour(colour)) {
        return;
    }
    for (const auto& r : _renderers) {
        if (engine::StickFigureRenderer* figure = r.Get()) {
            figure->SetBodyColor(colour);
        }
    }
    for (const auto& r : _meshRenderers) {
        if (engine::MeshRenderer* mesh = r.Get()) {
            mesh->MaterialInstance().color = colour;
        }
    }
    // SideColour succeeded, so the settings exist and the index is not negative. The sprite list
    // may be shorter than the colour table, hence its own check.
    const MaterialsSettings& settings = *MaterialsSettings::Instance.Get();
    const int c = IsEnemy ? GameModel::EnemyUnitColor : GameModel::PlayerColor();
    if (static_cast<size_t>(c) < settings.LightSaberSprites.size()) {
        for (const auto& r : _lazerSwordSpriteRenderers) {
            if (engine::SpriteRenderer* blade = r.Get()) {
                blade->SetSprite(settings.LightSaberSprites[static_cast<size_t>(c)]);
            }
        }
    }
}

void UnitColors::DescribeMethods(engine::MethodTable<UnitColors> m) {
    m.Add("Refresh", &UnitColors::Refresh);
}

}  // namespace game

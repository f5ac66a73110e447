/*
 * Colours the listed figures and blades from the scene's shared colour table. One routine does the
 * work, and it runs both from the colour-selected event, while the component is enabled, and from
 * a short timer set at start. It reads the current colour index anew each time, so calls may
 * repeat in any order.
 */
#include "campaign/UnitColors.h"

#include "campaign/ColorSelectController.h"
#include "campaign/MaterialsSettings.h"
#include "engine/render/Renderers.h"
#include "model/GameModel.h"

namespace game {

namespace {
constexpr float kRefreshDelay = 0.01f;
}

void UnitColors::OnEnable() {
    ColorSelectController::SubscribeOnColorSelected(GameEvent::Bind(*this, &UnitColors::Refresh));
}

void UnitColors::OnDisable() {
    ColorSelectController::UnsubscribeOnColorSelected(GameEvent::Bind(*this, &UnitColors::Refresh));
}

void UnitColors::OnStart() {
    // The timer finds the method by name, so the string must match the one registered in
    // DescribeMethods.
    Invoke("Refresh", kRefreshDelay);
}

void UnitColors::Refresh() {
    const MaterialsSettings* settings = MaterialsSettings::Instance.Get();
    if (!settings) {
        return;
    }
    const int c = IsEnemy ? GameModel::EnemyUnitColor : GameModel::PlayerColor();
    if (c < 0 || c >= settings->ColorCount()) {
        return;
    }
    for (const auto& r : _renderers) {
        if (engine::StickFigureRenderer* figure = r.Get()) {
            figure->SetBodyColor(settings->Materials[static_cast<size_t>(c)]);
        }
    }
    // The sprite list may be shorter than the colour table; the blades then keep their sprites
    // while the bodies still change.
    if (static_cast<size_t>(c) < settings->LightSaberSprites.size()) {
        for (const auto& r : _lazerSwordSpriteRenderers) {
            if (engine::SpriteRenderer* blade = r.Get()) {
                blade->SetSprite(settings->LightSaberSprites[static_cast<size_t>(c)]);
            }
        }
    }
}

void UnitColors::DescribeMethods(engine::MethodTable<UnitColors> m) {
    m.Add("Refresh", &UnitColors::Refresh);
}

}  // namespace game

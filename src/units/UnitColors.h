#pragma once
// UnitColors: dresses a unit (or a preview figure) in its side's colour: the opponent's
// (`GameModel::EnemyUnitColor`) when `IsEnemy`, else the player's stored colour. It follows a new
// choice on the colour screen at once, and refreshes itself just after it starts. An index
// outside the scene's colour table leaves the unit as it is. A unit keeps a touch of its kind's
// own colour (`_kindColor`, `_kindTint` of the way), so kinds still differ within a side; a
// ragdoll's parts are meshes (`_meshRenderers`). The enemy spawn points set `IsEnemy`; a ragdoll
// copies it from the unit that died.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/RenderColor.h"
#include "model/GameEvent.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class StickFigureRenderer;
}  // namespace engine

namespace game {

// The listeners of the colour screen's `ColorSelectController::OnColorSelected` (per world). They
// are kept here, beside the units that listen, so that units, spawn points and ragdolls can use
// UnitColors without the screen's folder.
std::vector<GameEvent>& ColorSelectedListeners();

// Marks a unit as the opponent's for its colours (its UnitColors' `IsEnemy`, when it has one).
void SetEnemyColours(engine::Object& unit);
// A third-side unit wears the third army's own colour, which neither side's choice may change: its
// UnitColors goes.
void KeepThirdArmyColours(engine::Object& unit);

class UnitColors : public engine::Component {
public:
    bool IsEnemy = false;
    std::vector<engine::Ref<engine::StickFigureRenderer>> _renderers;
    std::vector<engine::Ref<engine::SpriteRenderer>> _lazerSwordSpriteRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
    engine::Color _kindColor = engine::colors::kWhite;
    float _kindTint = 0.f;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void Refresh();
    // The side's colour as Refresh applies it; false without a colour table or with an index
    // outside it.
    bool SideColour(engine::Color& out) const;

    static void DescribeMethods(engine::MethodTable<UnitColors> m);
};

}  // namespace game

#pragma once
// UnitColors: dresses a unit (or a preview figure) in its side's colour: the opponent's
// (`GameModel::EnemyUnitColor`) when `IsEnemy`, else the player's stored colour. It follows a new
// choice on the colour screen at once, and refreshes itself just after it starts. An index
// outside the scene's colour table leaves the unit as it is.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
class StickFigureRenderer;
}  // namespace engine

namespace game {

class UnitColors : public engine::Component {
public:
    bool IsEnemy = false;
    std::vector<engine::Ref<engine::StickFigureRenderer>> _renderers;
    std::vector<engine::Ref<engine::SpriteRenderer>> _lazerSwordSpriteRenderers;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void Refresh();

    static void DescribeMethods(engine::MethodTable<UnitColors> m);
};

}  // namespace game

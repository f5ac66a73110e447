/*
 * Swaps the house sprite once at start, provided that both the renderer reference and a chosen
 * picture are present.
 */
#include "scenery/SetEnemyHouseGameImage.h"

#include "engine/render/Renderers.h"
#include "model/GameModel.h"

namespace game {

void SetEnemyHouseGameImage::OnStart() {
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (renderer && GameModel::EnemyHouseSprite) {
        renderer->SetSprite(GameModel::EnemyHouseSprite);
    }
}

}  // namespace game

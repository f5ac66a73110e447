#pragma once
// SetEnemyHouseGameImage: when the battle starts, the picture on the enemy's house becomes the one
// of the location chosen on the map (GameModel::EnemyHouseSprite); without one, the house keeps
// the picture it was built with.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SetEnemyHouseGameImage : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

    void OnStart() override;
};

}  // namespace game

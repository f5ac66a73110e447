#pragma once
// RandomSprite: a weapon picture chosen at random when it starts (`_index` uniform over
// `_sprites`); SetBloody() swaps it for the bloody picture of the same index.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderers.h"

namespace game {

class RandomSprite : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::vector<engine::SpriteRef> _sprites;
    std::vector<engine::SpriteRef> _spritesBloody;  // by the same index
    int _index = 0;

    void OnStart() override;
    void SetBloody();
};

}  // namespace game

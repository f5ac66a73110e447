#pragma once
// SortingOrderScript: keeps its sprite's draw order with its place along the strip: every frame the
// sorting order is `sortingOrder` plus the object's x truncated toward zero, so flat sprites
// further along x draw over nearer ones. The sprite renderer is found when it starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SortingOrderScript : public engine::Component {
public:
    int sortingOrder = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::SpriteRenderer> _renderer;
};

}  // namespace game

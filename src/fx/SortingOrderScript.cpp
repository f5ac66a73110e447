/*
 * Finds the sprite renderer once and then rewrites its sorting order from x every frame.
 */
#include "fx/SortingOrderScript.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderers.h"

namespace game {

void SortingOrderScript::OnStart() {
    _renderer = GetObject().GetComponent<engine::SpriteRenderer>();
}

void SortingOrderScript::OnUpdate() {
    if (engine::SpriteRenderer* r = _renderer.Get()) {
        // With sortingOrder 10, x 3.7 gives 13 and x -3.7 gives 7.
        r->SetSortingOrder(sortingOrder + static_cast<int>(GetTransform().Position().x));
    }
}

}  // namespace game

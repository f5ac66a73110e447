/*
 * Casts a ray from the main camera through the pointer every frame, and on a press that hits
 * something hangs the camera under the pan root.
 */
#include "battle/MoveCamera.h"

#include "battle/Inertia.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace game {

void MoveCamera::OnUpdate() {
    engine::World& world = GetWorld();
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) {
        return;
    }
    ray = camera->ScreenPointToRay(world.GetInput().PointerPosition());
    std::optional<engine::RaycastHit> found =
        world.GetSystem<engine::Physics>().Raycast(ray, engine::kInfinity);
    if (!found) {
        return;
    }
    // Stored before the press is tested, so it follows the pointer; a miss leaves the last hit in
    // place.
    hit = *found;
    if (!world.GetInput().PrimaryPressedThisFrame()) {
        return;
    }
    engine::Object* root = _root.Get();
    if (!root) {
        return;
    }
    if (Inertia* pan = inertia.Get()) {
        pan->refObject = root;
    }
    camera->GetTransform().SetParent(&root->GetTransform(), false);
}

}  // namespace game

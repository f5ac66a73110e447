/*
 * Keeps the light in RenderSystem's list while it is enabled; on disable a missing render system
 * is tolerated. Direction follows the transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Add(*this);
}

void Light::OnDisable() {
    if (auto* render = GetWorld().FindSystem<RenderSystem>()) {
        render->Remove(*this);
    }
}

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}

}  // namespace engine

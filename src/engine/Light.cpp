/*
 * Lists the light with its world's RenderSystem while it is enabled.
 */
#include "engine/Light.h"

#include "engine/Object.h"
#include "engine/RenderSystem.h"
#include "engine/World.h"

namespace engine {

void Light::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Add(*this);
}

void Light::OnDisable() {
    // FindSystem can yield null, and then there is nothing to leave.
    if (auto* render = GetWorld().FindSystem<RenderSystem>()) {
        render->Remove(*this);
    }
}

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}

}  // namespace engine

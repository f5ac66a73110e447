/*
 * Creates template instances in the current world; the shorter overload forwards to the longer
 * one, which looks up the world and warns when there is none.
 */
#include "model/GameFactory.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

engine::Object* GameFactory::CreateSceneObject(std::string_view path, const glm::vec3& position) {
    // glm::quat takes w first, so this is the identity rotation.
    return CreateSceneObject(path, position, glm::quat(1.f, 0.f, 0.f, 0.f));
}

engine::Object* GameFactory::CreateSceneObject(std::string_view path, const glm::vec3& position,
                                               const glm::quat& rotation) {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogWarning("No world to create " + std::string(path) + " in");
        return nullptr;
    }
    return world->Instantiate(path, position, rotation);
}

}  // namespace game

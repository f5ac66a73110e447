#pragma once
// GameFactory: turns a template's resource path into a new scene object in the current world, at
// a position and optionally a rotation. The object is not parented; callers parent, scale or
// rename it. nullptr when the path names no template (the world logs one line naming it) or when
// there is no current world; the calling operation is then expected not to continue.

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Object;
}  // namespace engine

namespace game {

class GameFactory {
public:
    static engine::Object* CreateSceneObject(std::string_view path, const glm::vec3& position);
    static engine::Object* CreateSceneObject(std::string_view path, const glm::vec3& position,
                                             const glm::quat& rotation);
};

}  // namespace game

#pragma once
// OrientOnDirection: every 0.13 s turns `_objectToOrient` to look at where its own object stood at
// the previous tick (`_oldPos`), so a trail or a thrown thing lines up with its path. The ticks are
// the repeating call "UpdateOrientation", started when the component starts.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class OrientOnDirection : public engine::Component {
public:
    static constexpr float kTick = 0.13f;

    engine::Ref<engine::Object> _objectToOrient;
    glm::vec3 _oldPos{0.f};

    static void DescribeMethods(engine::MethodTable<OrientOnDirection> m);

    void OnStart() override;
    void UpdateOrientation();
};

}  // namespace game
